#pragma once
#include <QString>

#include "documents/FormaPagamento.h"

class TfDadosPedidosCompras;

namespace purchasing {
// What the entry form asks of the chooser, in its `Local`: invoicing the order, or receiving it
// (the invoice then also takes the delivery date).
inline const QString kFaturar = QStringLiteral("Faturar");
inline const QString kReceber = QStringLiteral("Receber");
}  // namespace purchasing

// "Escolha a Forma de Pagamento" of a purchase order: its four payment forms, all but cash
// behind a supplier on the entry form; writes nothing.
class TfFormaPagamentoPedidoCompra : public TfFormaPagamentoDocumento {
    Q_OBJECT
public:
    explicit TfFormaPagamentoPedidoCompra(QWidget* parent = nullptr);
    void abre(TfDadosPedidosCompras& pedido);
    TfDadosPedidosCompras* Pedido = nullptr;
    QString Local;  // "Faturar" or "Receber", set by the entry form

    TBitBtnZk* btnTransferencia;  // the deposit button, under the purchase's name

protected:
    qint64 idCliente() const override;
    bool confere(dominio::FormaPagamentoVenda forma) override;
    void abreForma(dominio::FormaPagamentoVenda forma) override;
};

TfFormaPagamentoPedidoCompra& FormaPagamentoPedidoCompra();

namespace purchasing {
// Plugs the chooser and the stored invoice's forms into the purchase-order entry form.
void RegistraFaturamento();
}  // namespace purchasing
