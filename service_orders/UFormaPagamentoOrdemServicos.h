#pragma once
#include "documents/FormaPagamento.h"

class TfDadosOrdensServicos;

// "Escolha a Forma de Pagamento" of a service order: the cash forms only for an order with
// lines, those that need a registered customer (instalments) behind one, the credit ones
// (instalments, cheques) behind the customer's credit for the lines' total less the advances;
// writes nothing.
class TfFormaPagamentoOrdemServicos : public TfFormaPagamentoDocumento {
    Q_OBJECT
public:
    explicit TfFormaPagamentoOrdemServicos(QWidget* parent = nullptr);

    void abre(TfDadosOrdensServicos& ordem);
    TfDadosOrdensServicos* Ordem = nullptr;

protected:
    qint64 idCliente() const override;
    bool confere(dominio::FormaPagamentoVenda forma) override;
    void abreForma(dominio::FormaPagamentoVenda forma) override;
};

TfFormaPagamentoOrdemServicos& FormaPagamentoOrdemServicos();

namespace ordens_servicos {
// Plugs the chooser, the finishing forms and the view of a finished order's payment into the
// entry form.
void RegistraFinalizacao();
}  // namespace ordens_servicos
