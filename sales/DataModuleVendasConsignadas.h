#pragma once
#include <QObject>
#include <QString>

#include "documents/Documento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// Consignment sales (`vendas_consignadas`, `itens_vendas_consignadas`): goods lent to a customer,
// out of stock from the moment each line is written, until they come back or become a sale. The
// list and the mirror of the consignment being edited, its lines, its reversal and the small
// questions the screens ask by key.
class TdmVendasConsignadas : public QObject {
    Q_OBJECT
public:
    explicit TdmVendasConsignadas(QObject* parent = nullptr);

    // The list's rows (its screen appends the condition) and the consignment the entry form
    // edits; never applied: the forms write by SQL and mirror here.
    db::DataSet* CdsVendasConsignadas;
    // The lines of the consignment `id_venda_consignada`; aggregates TOTAL and TOTAL_QUANTIDADE.
    db::DataSet* CdsItensVendasConsignadas;

    // The list's select, without a condition.
    static const QString& SelectVendasConsignadas();
    // The consignment sale as a document kind: lines without cost or commission, stock tagged
    // "VENCO", the header's `total` following its lines.
    static const documento::Definicao& Documento();

    // "Cancelar" (with the reason) or "Excluir", inside the caller's transaction: an open
    // consignment gives every line's quantity back to stock first; one cancelled or turned into
    // a sale holds no stock. Throws core::Recusa with the user's text, or what the database
    // refused.
    static void CancelarExcluir(qint64 IdVendaConsignada, const QString& Operacao,
                                const QString& Motivo,
                                db::Connection& c = db::Connection::instance());
    static db::Currency RetornaTotal(qint64 IdVendaConsignada);  // 0 without lines
    static QString RetornaSituacao(qint64 IdVendaConsignada);    // empty when none
    static QString RetornaMotivoCancelamento(qint64 IdVendaConsignada);
};

// The program's one instance, made on first use and kept for the run.
TdmVendasConsignadas& DmVendasConsignadas();
