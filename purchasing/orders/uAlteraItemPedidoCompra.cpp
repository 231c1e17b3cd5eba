/*
 * Adapts the shared line-change dialog to purchase orders, giving it the texts, the price rule and
 * the write to call, and opens it over the order window that asked.
 */
#include "purchasing/orders/uAlteraItemPedidoCompra.h"

#include <QPointer>

#include "core/ambiente/Vendas.h"
#include "purchasing/orders/uDadosPedidosCompras.h"

TfAlteraItemPedidoCompra::TfAlteraItemPedidoCompra(QWidget* parent)
    : TfAlteraLinha(
          {.nomeObjeto = QStringLiteral("fAlteraItemPedidoCompra"),
           .naoAberto = QStringLiteral("Não é possível alterar o item do pedido de "
                                       "compra, o pedido de compra não está em aberto."),
           .log =
               QStringLiteral("Produto alterado no pedido de compra:%1, produto:%2/%3, quant.:%4"),
           .alteraPreco = [] { return bool(AmbVendas().AMB_Vendas_AlterarPreco); },
           .grava =
               [](qint64 idPedido, qint64 idItem, qint64 idProduto, db::Currency quantidade,
                  db::Currency valorUnitario, const QString& log) {
                   // The line goes back under the same idItem, because AlterarItemPedidoCompra
                   // deletes the old row and writes a new one with that key.
                   TfDadosPedidosCompras::AlterarItemPedidoCompra(idPedido, idItem, idProduto,
                                                                  quantidade, valorUnitario, log);
               }},
          parent) {}

void AbreAlteraItemPedidoCompra(TfDadosPedidosCompras& pedido) {
    // The dialog is a child of the order window, so it dies with it; QPointer then reads null and
    // the next call builds another.
    static QPointer<TfAlteraItemPedidoCompra> dialogo;
    if (!dialogo) {
        dialogo = new TfAlteraItemPedidoCompra(&pedido);
        dialogo->setWindowFlags(dialogo->windowFlags() | Qt::Window);
    }
    AbreAlteraLinha(pedido, *dialogo,
                    QStringLiteral("Selecione o item do pedido de compra que deseja alterar."));
}
