#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "documents/Documento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}

// The purchase orders and their items (`pedidos_compras`, `itens_pedidos_compras`): the list
// and the mirror of the order being edited, the items of that order, and the small questions
// the purchase screens ask by order key.
class TDmPedidosCompras : public QObject {
    Q_OBJECT
public:
    explicit TDmPedidosCompras(QObject* parent = nullptr);

    // The list's rows (its screen appends the condition) and the order the entry form edits;
    // never applied: the forms write by SQL and mirror here.
    db::DataSet* CdsPedidosCompras;
    // The items of the order `id_pedido_compra`, with the line total VALOR_TOTAL.
    db::DataSet* CDSItensPedidosCompras;

    // The list's select, without a condition.
    static const QString& SelectPedidosCompras();
    // The purchase order as a document kind: lines that take no stock (receiving does), never
    // merged, priced at the cost decimals; once invoiced only its document, delivery date and
    // notes change.
    static const documento::Definicao& Documento();

    // "A", "R", "C"; empty when the order does not exist.
    static QString RetornaSituacao(qint64 IdPedidoCompra,
                                   db::Connection& c = db::Connection::instance());
    // Each item's unit value rounded half away from zero to the cost decimals, times its
    // quantity rounded half away to cents, summed; 0 without items (or without the order).
    static db::Currency ValorTotalProdutos(qint64 IdPedidoCompra,
                                           db::Connection& c = db::Connection::instance());
    static QString RetornaMotivoCancelamento(qint64 IdPedidoCompra);

    // Receives an invoiced open order into stock, inside the caller's transaction: one entry
    // "EE" per item (tagged "PCF" with the item's key) valued at quantity x unit value, then the
    // order "R" with its delivery date and document. The order's row is held first, so a second
    // workstation receiving or cancelling it waits and then finds it no longer open. Throws
    // core::Recusa with the user's sentence.
    static void RecebePedidoCompra(qint64 IdPedidoCompra, const QDate& DataEntrega,
                                   const QString& Documento,
                                   db::Connection& c = db::Connection::instance());
    // "Cancelar" or "Excluir" an order inside the caller's transaction: its cash rows, cheques,
    // payables and bank debit undone, a received order's stock entries reversed, then the order
    // cancelled with its reason (items kept) or deleted with its items. The row is held before
    // its status is read. `passo` runs after each undo step (progress, crash tests). Throws.
    static void CancelarExcluir(qint64 IdPedidoCompra, const QString& Operacao,
                                const QString& Motivo,
                                db::Connection& c = db::Connection::instance(),
                                const std::function<void()>& passo = {});
    // The grid's line total: quantity x unit value to cents, half to even, the unit value not
    // rounded first (it may differ by a cent from ValorTotalProdutos).
    static db::Currency ValorTotalLinha(db::Currency quantidade, db::Currency valorUnitario);
};

// The program's one instance, made on first use and kept for the run.
TDmPedidosCompras& DmPedidosCompras();
