#pragma once
#include <QDate>
#include <QString>

#include "core/Dominio.h"
#include "core/VOCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// The writers of the cash book (`caixa`) and of bank-account entries (`lancamentos_contas`).
// They run inside the caller's transaction and throw on failure; the caller commits or rolls
// back the whole.
namespace core {

// Inserts one cash-book row under the next key and returns the key. Any refusal of the database
// throws std::runtime_error "Não foi possível gerar o lançamento de caixa." and inserts nothing.
qint64 InsereLancamentoCaixa(const TVOCaixa& lancamento,
                             db::Connection& c = db::Connection::instance());

// Deletes the cash-book rows of one document; a tag that matches nothing deletes nothing.
void ExcluiLancamentosCaixa(const QString& modulo, qint64 idModulo,
                            db::Connection& c = db::Connection::instance());

// One bank entry as a writer hands it to InsereLancamentoConta.
struct LancamentoConta {
    qint64 idLancamentoConta = 0;
    qint64 idConta = 0;
    dominio::DebitoCredito dc = dominio::DebitoCredito::Credito;
    QDate data{};
    QString historico{};
    db::Currency valor{};  // positive: a debit is stored negated
    QString documento{};
    dominio::Modulo modulo = dominio::Modulo::Conta;
    qint64 idModulo = 0;
};

// Inserts one bank entry and recomputes the account's balance. Account 0 throws before
// touching the database; database errors propagate.
void InsereLancamentoConta(const LancamentoConta& l,
                           db::Connection& c = db::Connection::instance());

// Sets `contas.saldo` to the sum of the account's entries, holding the account's row so that
// two workstations writing to one account never lose an entry from the balance. Throws
// std::runtime_error "Não foi possível atualizar o saldo" when the database refuses.
void AtualizaSaldoConta(qint64 idConta, db::Connection& c = db::Connection::instance());

// The stored balance; 0 when the account does not exist.
db::Currency RetornaSaldoConta(qint64 idConta, db::Connection& c = db::Connection::instance());

}  // namespace core
