#pragma once
#include "documents/AlteraLinha.h"

class TfDadosPedidosCompras;

// The quantity (and, where the sale setting lets a price change, the unit value) of the
// order's selected item replaced, the item keeping its key.
class TfAlteraItemPedidoCompra : public TfAlteraLinha {
    Q_OBJECT
public:
    explicit TfAlteraItemPedidoCompra(QWidget* parent = nullptr);
};

// "Alterar Item": refuses no item and an order no longer open (the list refreshed and the
// entry form closed), otherwise the dialog, then the total again.
void AbreAlteraItemPedidoCompra(TfDadosPedidosCompras& pedido);
