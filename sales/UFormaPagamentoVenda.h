#pragma once
#include <map>

#include "core/Dominio.h"
#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TfDadosVendas;
class TfFinalizaVenda;

// "Escolha a Forma de Pagamento": the five payment forms of an open sale, each behind its
// permission (and, for instalments and cheques, the customer's credit); writes nothing.
class TfFormaPagamentoVenda : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfFormaPagamentoVenda(QWidget* parent = nullptr);

    void abre(TfDadosVendas& venda);
    TfDadosVendas* Venda = nullptr;

    TBitBtnZk *btnVista, *btnPrazo, *btnCheque, *btnCartao, *btnDeposito, *btnFechar;

protected:
    void formShow() override;

private:
    std::map<dominio::FormaPagamentoVenda, TBitBtnZk*> botoes_;
};

// The finishing form of a payment form of the sale.
TfFinalizaVenda& TelaFinalizacao(dominio::FormaPagamentoVenda forma);

TfFormaPagamentoVenda& FormaPagamentoVenda();
