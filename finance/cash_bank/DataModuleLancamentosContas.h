#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// Bank-account entries: the deletions every reversal uses and the totals of the statement.
// None opens a transaction; the deletions run in the caller's and throw on failure.
class TDmLancamentosContas {
public:
    // Deletes one entry and recomputes its account's balance. Throws "Lançamento de conta não
    // selecionado." for key 0, "Lançamento de conta não cadastrado, verifique se o lançamento
    // não foi excluído." when the row is gone, "Não foi possível atualizar o saldo".
    static void ExcluirLancamentoConta(qint64 idLancamentoConta,
                                       db::Connection& c = db::Connection::instance());
    // Deletes every entry of one document, recomputing each account touched.
    static void ExcluiLancamentosContasByModulo(const QString& modulo, qint64 idModulo,
                                                db::Connection& c = db::Connection::instance());

    // The period's sum of one direction, with the stored sign (debits negative); 0 when none.
    static db::Currency TotalConta(qint64 idConta, const QDate& dataInicial, const QDate& dataFinal,
                                   const QString& dc,
                                   db::Connection& c = db::Connection::instance());
    // The account's balance before the date: every entry dated earlier.
    static db::Currency RetornaSaldoAnterior(qint64 idConta, const QDate& dataInicial,
                                             db::Connection& c = db::Connection::instance());
    // The entry's module tag; empty when the entry does not exist.
    static QString RetornaModulo(qint64 idLancamentoConta,
                                 db::Connection& c = db::Connection::instance());
};
