#pragma once
#include <functional>
#include <map>

#include "documents/FormaPagamento.h"

class TfDadosOrdensServicos;
class TfFinalizaOrdemServicos;

// "Escolha a Forma de Pagamento" of a service order: cash only for an order with lines,
// instalments behind a customer, instalments and cheques behind the customer's credit for the
// lines' total less the advances; writes nothing.
class TfFormaPagamentoOrdemServicos : public TfFormaPagamentoDocumento {
    Q_OBJECT
public:
    explicit TfFormaPagamentoOrdemServicos(QWidget* parent = nullptr);

    void abre(TfDadosOrdensServicos& ordem);
    TfDadosOrdensServicos* Ordem = nullptr;

    // The finishing form of each payment form; a form not in the program yet has none and its
    // button says so.
    static std::map<dominio::FormaPagamentoVenda, std::function<TfFinalizaOrdemServicos&()>>&
    telas();

protected:
    void formShow() override;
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
