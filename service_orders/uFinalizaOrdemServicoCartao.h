#pragma once
#include "documents/BlocoCartao.h"
#include "service_orders/uFinalizaOrdemServicos.h"

// A service order paid with a card or agreement: the card instalments finance what the advances
// and the down payment leave; on "Confirmar" the down payment in cash, the seller's share of the
// advances, and one open card transaction with its fees and pending commission per instalment,
// all dated the finishing day; the order keeps the advances in its total.
class TfFinalizaOrdemServicoCartao : public TfFinalizaOrdemServicos {
    Q_OBJECT
public:
    explicit TfFinalizaOrdemServicoCartao(QWidget* parent = nullptr);

    bool CalculaValorTotal();
    bool ChecaNumeroMaxParcelas();
    void btnConfirmarClick() override;

    BlocoCartao* Cartao;
    ui::LookupCombo* cbCartoes;
    TEditZk *edNumeroParcelas, *edJuros, *edEntrada, *edValorParcela, *edValorTotalDescontoJuros;

protected:
    void formShow() override;
};

TfFinalizaOrdemServicoCartao& FinalizaOrdemServicoCartao();
