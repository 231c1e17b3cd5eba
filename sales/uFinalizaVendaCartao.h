#pragma once
#include "documents/BlocoCartao.h"
#include "sales/PagamentosVenda.h"
#include "sales/uFinalizaVenda.h"

namespace ui {
class LookupCombo;
}

// A sale paid with a card or agreement, in one or more card instalments, with an optional down
// payment in cash and an optional interest by the fixed-instalment formula. The down payment
// goes to the cash book with its commission; each card instalment becomes an open card
// transaction carrying its share of the card's fees and a pending commission.
class TfFinalizaVendaCartao : public TfFinalizaVenda {
    Q_OBJECT
public:
    explicit TfFinalizaVendaCartao(QWidget* parent = nullptr);

    // The base's amounts, then the instalment and the total with interest.
    bool CalculaValorTotal();
    bool ChecaNumeroMaxParcelas();
    void btnConfirmarClick() override;

    BlocoCartao* Cartao;
    ui::LookupCombo* cbCartoes;  // the active cards, NOME keyed by ID_CARTAO
    TEditZk* edNumeroParcelas;
    TEditZk* edJuros;
    TEditZk* edEntrada;
    TEditZk* edValorParcela;
    TEditZk* edValorTotalDescontoJuros;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;

private:
    pagamento::CartaoPedido dados() const;
};

TfFinalizaVendaCartao& FinalizaVendaCartao();
