#pragma once
#include <QDate>
#include <QString>

#include "core/Caixa.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Bank-account entries: the deletions every reversal uses and the totals of the statement.
// None opens a transaction; the deletions run in the caller's and throw on failure.
class TDmLancamentosContas {
public:
    // Deletes one entry, giving its amount back to its account. Throws "Lançamento de conta não
    // selecionado." for key 0, "Lançamento de conta não cadastrado, verifique se o lançamento
    // não foi excluído." when the row is gone, "Não foi possível atualizar o saldo".
    static void ExcluirLancamentoConta(qint64 idLancamentoConta,
                                       db::Connection& c = db::Connection::instance());
    // Deletes every entry of one document, whatever accounts they are on.
    static void ExcluiLancamentosContasByModulo(const QString& modulo, qint64 idModulo,
                                                db::Connection& c = db::Connection::instance());

    // The period's sum of one direction, with the stored sign (debits negative); 0 when none.
    static db::Currency TotalConta(qint64 idConta, const QDate& dataInicial, const QDate& dataFinal,
                                   const QString& dc,
                                   db::Connection& c = db::Connection::instance());
    // The account's balance before the date: every entry dated earlier.
    static db::Currency RetornaSaldoAnterior(qint64 idConta, const QDate& dataInicial,
                                             db::Connection& c = db::Connection::instance());
    // The statement's list: the entries with `valor` again as SALDO, with their titles.
    static db::DataSet& CdsLancamentosContas();

    // One entry typed by hand and its log line, in the caller's transaction: the key is drawn
    // there, under the table's lock. Returns the key.
    static qint64 GravaLancamentoManual(core::LancamentoConta lancamento, const QString& log,
                                        db::Connection& c = db::Connection::instance());

    // A transfer in the caller's save, or one of its own: the origin's debit and the
    // destination's credit ("CONTA", key 0, carrying no reference to each other) under keys
    // drawn inside it, both accounts held in key order first. Throws.
    static void TransferirContaConta(qint64 idContaOrigem, qint64 idContaDestino,
                                     const QString& historicoOrigem,
                                     const QString& historicoDestino, db::Currency valor,
                                     const QDate& data,
                                     db::Connection& c = db::Connection::instance());
    // One transfer between the cash book and an account, in the caller's transaction: the cash
    // row (`caixa`: "D" out of the cash book, "C" into it, tagged with where the money left) and
    // the account's row the other way, tagged "CONTA", under a key drawn there.
    static void TransfereComCaixa(qint64 idConta, dominio::DebitoCredito caixa,
                                  const QString& historicoConta, const QString& historicoCaixa,
                                  db::Currency valor, const QDate& data, db::Connection& c);
    // The account's debit and a cash credit, both tagged "CONTA", in the caller's save, or one
    // of its own. Throws.
    static void TransferirContaCaixa(qint64 idConta, const QString& historicoConta,
                                     const QString& historicoCaixa, db::Currency valor,
                                     const QDate& data,
                                     db::Connection& c = db::Connection::instance());

    // The entry's module tag; empty when the entry does not exist.
    static QString RetornaModulo(qint64 idLancamentoConta,
                                 db::Connection& c = db::Connection::instance());
};
