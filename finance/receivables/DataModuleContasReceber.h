#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <vector>

#include "finance/Lado.h"
#include "finance/Parcelamento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// The receivables' side: `contas_receber`, `recebimentos_contas_receber`, money in, received
// cheques and card rows, the seller's commission and the customer receipts.
const contas::Lado& LadoContasReceber();

// Receivables: one `contas_receber` row per instalment, one `recebimentos_contas_receber` row
// per amount received. The routines open no transaction: they run in the caller's.
// `ExcluirCancelar` also undoes the instalment's commission, received cheques, card rows and
// customer receipts.
class TDmContasReceber : public QObject, public contas::ComTabela<&LadoContasReceber> {
    Q_OBJECT
public:
    explicit TDmContasReceber(QObject* parent = nullptr);

    // The receivables list (its screen sets the condition), with VALOR_A_RECEBER: the amount
    // due today, 0 for rows that are not open.
    db::DataSet* CdsContasReceber;
    // Its select without a condition, ending in a blank.
    static const QString& ConsultaLista();
    // The open instalments of one customer (parameter id_cliente), with VALOR_A_RECEBER as of
    // DataQuitaVarias (dd/mm/yyyy; today when it is not a date).
    db::DataSet* CdsQuitaVarias;
    QString DataQuitaVarias;

    // One open instalment that a document writes, with the receivables' own terms.
    struct NovaParcela : contas::NovaParcela {
        db::Currency multa, juros;  // percentages
        qint64 idVendedor = 0;
        db::Currency comissao;  // percentage
    };
    // Inserts it with status "A" under the key (from ProximoId) and the next entry number, in
    // the caller's transaction; database errors propagate.
    static void InsereParcela(qint64 idContaReceber, const NovaParcela& p,
                              db::Connection& c = db::Connection::instance());

    // Inserts a customer's new instalments, tagged "CRECE", with the interest and fine
    // percentages: contas::GravaNovos.
    static qint64 GravaNovosLancamentos(const contas::NovoLancamento& n, db::Currency multa,
                                        db::Currency juros,
                                        db::Connection& c = db::Connection::instance());

private:
    QDate hojeLista_;  // the list's as-of date, taken at each opening
};

// The program's one instance, made on first use and kept for the run.
TDmContasReceber& DmContasReceber();
