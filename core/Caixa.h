#pragma once
#include <QDate>
#include <QString>
#include <vector>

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

// Every account's `contas.saldo` is kept equal to the sum of its entries by the database itself
// (a trigger changes it by the difference of every row inserted, changed or deleted, in the
// writer's transaction), so that no writer reads the account's history. The writers below take
// the accounts' rows first: the balance is then changed on rows their transaction holds, and a
// writer that held one and committed meanwhile is waited out instead of failing the work.

// Holds the accounts' rows until the transaction ends, each once and in key order, so that two
// workstations touching the same accounts wait for each other instead of locking crosswise.
// Throws std::runtime_error "Não foi possível atualizar o saldo" when the database refuses.
void TravaContas(std::vector<qint64> idsConta, db::Connection& c = db::Connection::instance());

// Inserts one bank entry, which moves the account's balance. Account 0 throws before touching
// the database; a balance the database refuses throws "Não foi possível atualizar o saldo";
// other database errors propagate.
void InsereLancamentoConta(const LancamentoConta& l,
                           db::Connection& c = db::Connection::instance());

// Deletes one bank entry, giving its amount back to its account. False when there is none.
bool ExcluiLancamentoConta(qint64 idLancamentoConta,
                           db::Connection& c = db::Connection::instance());

// Deletes the bank entries of one document, whatever accounts they are on; returns how many.
int ExcluiLancamentosContaModulo(const QString& modulo, qint64 idModulo,
                                 db::Connection& c = db::Connection::instance());

// Sets every account's balance to the sum of its entries, holding every account's row: once,
// when the running balance comes to a database, and to repair one.
void RecalculaSaldosContas(db::Connection& c = db::Connection::instance());

// An account whose stored balance is not the sum of its entries.
struct DiferencaSaldo {
    qint64 idConta = 0;
    db::Currency saldo;  // stored
    db::Currency soma;   // of its entries
};
// Recomputes every account's sum and compares it with the stored balance; empty when all agree.
std::vector<DiferencaSaldo> ConfereSaldosContas(db::Connection& c = db::Connection::instance());

// The stored balance; 0 when the account does not exist.
db::Currency RetornaSaldoConta(qint64 idConta, db::Connection& c = db::Connection::instance());

}  // namespace core
