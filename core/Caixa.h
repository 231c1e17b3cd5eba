#pragma once
#include <QDate>
#include <QString>

#include "core/VOCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// The writers of the cash book (`caixa`) and of bank-account entries (`lancamentos_contas`).
// They run inside the caller's transaction and throw on failure; the caller commits or rolls
// back the whole.
namespace core {

// Inserts one cash-book row under the next key. Any refusal of the database throws
// std::runtime_error "Não foi possível gerar o lançamento de caixa." and inserts nothing.
void InsereLancamentoCaixa(const TVOCaixa& lancamento,
                           db::Connection& c = db::Connection::instance());

// Deletes the cash-book rows of one document; a tag that matches nothing deletes nothing.
void ExcluiLancamentosCaixa(const QString& modulo, qint64 idModulo,
                            db::Connection& c = db::Connection::instance());

// Inserts one bank entry (stored negated for any dc but "C") and recomputes the account's
// balance. Account 0 throws before touching the database; database errors propagate.
void InsereLancamentoConta(qint64 idLancamentoConta, qint64 idConta, const QString& dc,
                           const QDate& data, const QString& historico, db::Currency valor,
                           const QString& documento, const QString& modulo, qint64 idModulo,
                           db::Connection& c = db::Connection::instance());

// Sets `contas.saldo` to the sum of the account's entries, holding the account's row so that
// two workstations writing to one account never lose an entry from the balance. Throws
// std::runtime_error "Não foi possível atualizar o saldo" when the database refuses.
void AtualizaSaldoConta(qint64 idConta, db::Connection& c = db::Connection::instance());

// The stored balance; 0 when the account does not exist.
db::Currency RetornaSaldoConta(qint64 idConta, db::Connection& c = db::Connection::instance());

}  // namespace core
