/*
 * Installs the trigger that maintains account balances and looks it up by name in the catalog.
 * GaranteSaldoCorrente runs check and creation in one transaction.
 */
#include "core/schema/SaldosContas.h"

#include "core/Caixa.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace schema {

// Changing an entry from 100 to 70 subtracts 100, then adds 70; moving it to another account
// adjusts both rows. A null or zero VALOR skips its side.
const char* const kSqlGatilhoSaldo =
    "CREATE OR ALTER TRIGGER LANCAMENTOS_CONTAS_SALDO FOR LANCAMENTOS_CONTAS"
    " ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS BEGIN"
    " IF (UPDATING AND NEW.ID_CONTA IS NOT DISTINCT FROM OLD.ID_CONTA"
    " AND NEW.VALOR IS NOT DISTINCT FROM OLD.VALOR) THEN EXIT;"
    " IF (NOT INSERTING AND OLD.VALOR <> 0) THEN"
    " UPDATE CONTAS SET SALDO = COALESCE(SALDO, 0) - OLD.VALOR WHERE ID_CONTA = OLD.ID_CONTA;"
    " IF (NOT DELETING AND NEW.VALOR <> 0) THEN"
    " UPDATE CONTAS SET SALDO = COALESCE(SALDO, 0) + NEW.VALOR WHERE ID_CONTA = NEW.ID_CONTA;"
    " END";

bool SaldoCorrentePresente() {
    db::Query q(
        QStringLiteral("SELECT COUNT(*) FROM rdb$triggers WHERE rdb$trigger_name = "
                       "'LANCAMENTOS_CONTAS_SALDO'"));
    return q.scalar().toInt() > 0;
}

void CriaSaldoCorrente() {
    // The trigger only applies differences, so the balances must be right before it exists.
    core::RecalculaSaldosContas();
    db::Query::execute(QString::fromLatin1(kSqlGatilhoSaldo));
}

void GaranteSaldoCorrente() {
    db::transact(db::Connection::instance(), [&] {
        if (SaldoCorrentePresente()) return;
        CriaSaldoCorrente();
    });
}

}  // namespace schema
