#pragma once
#include <QDate>
#include <QString>

#include "core/VOCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// The cash book's routines for other modules.
class TDmCaixa {
public:
    // The cash book's list: ID_CAIXA, DATA, DESCRICAO, DC, VALOR, DOCUMENTO with their titles.
    static db::DataSet& CdsCaixa();

    // A cash row typed by hand and its log line, in the caller's transaction: both or neither.
    static void GravaLancamentoManual(const TVOCaixa& lancamento, const QString& log,
                                      db::Connection& c = db::Connection::instance());

    // Deletes one cash-book row in the caller's transaction; database errors propagate.
    static void ExcluiCaixaById(qint64 idCaixa, db::Connection& c = db::Connection::instance());

    // The sum of the rows of one direction ("C" or "D"): every row up to the final date with
    // comSaldoAnterior, else those of the period. 0 when none.
    static db::Currency TotalCaixa(const QDate& dataInicial, const QDate& dataFinal,
                                   const QString& dc, bool comSaldoAnterior,
                                   db::Connection& c = db::Connection::instance());

    // Moves the amount from the cash book to the account, inside the caller's transaction: a
    // cash debit and a bank credit that carry no key of each other.
    static void TransferirCaixaConta(qint64 idConta, const QString& historicoConta,
                                     const QString& historicoCaixa, db::Currency valor,
                                     const QDate& data,
                                     db::Connection& c = db::Connection::instance());
};
