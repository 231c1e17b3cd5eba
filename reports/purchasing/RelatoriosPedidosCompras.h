#pragma once
#include <QtGlobal>

#include "reports/road/PreparaImpressao.h"

namespace db {
class Connection;
}

// The printout of one purchase order, by its key: the order and its supplier, the items, the
// cheques, instalments or transfer account of its payment form, the notes, and the totals from
// the rounded lines whatever the stored total says. A missing or cancelled order is refused
// with a message and nothing is printed.
void RelatorioPedidoCompra(qint64 IdPedidoCompra);

// The purchase-order lists (received, invoiced, open or cancelled; all suppliers or one, all
// payment forms or one) and the products that open orders still expect, bound by the names the
// dialogs' key tables and the menu give; the print prompt under its menu entry.
void RegistraRelatoriosPedidosCompras();

// "Imprimir Pedido de Compra" of the purchase-order reports menu.
class TfPreparaImpressaoPedidoCompra : public TfPreparaImpressao {
    Q_OBJECT
public:
    explicit TfPreparaImpressaoPedidoCompra(QWidget* parent = nullptr);
};
