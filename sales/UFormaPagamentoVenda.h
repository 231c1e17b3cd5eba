#pragma once
#include "documents/FormaPagamento.h"

class TfDadosVendas;

// "Escolha a Forma de Pagamento" of a sale: the sale's payment forms, the credit ones
// (instalments, cheques) behind the customer's credit, those that need a registered customer
// (instalments) behind one; writes nothing.
class TfFormaPagamentoVenda : public TfFormaPagamentoDocumento {
    Q_OBJECT
public:
    explicit TfFormaPagamentoVenda(QWidget* parent = nullptr);

    void abre(TfDadosVendas& venda);
    TfDadosVendas* Venda = nullptr;

protected:
    qint64 idCliente() const override;
    bool confere(dominio::FormaPagamentoVenda forma) override;
    void abreForma(dominio::FormaPagamentoVenda forma) override;
};

TfFormaPagamentoVenda& FormaPagamentoVenda();
