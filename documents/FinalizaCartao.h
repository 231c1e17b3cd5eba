#pragma once
#include "documents/FinalizaDocumento.h"

class BlocoCartao;
namespace ui {
class LookupCombo;
}

// The card or agreement form of every document kind: one or more card instalments, an optional
// down payment in cash and an optional interest by the fixed-instalment formula. The down
// payment goes to the cash book with its commission; each instalment becomes an open card
// transaction with its share of the card's fees and a pending commission. The kind gives its
// last checks (`limites`), the in-memory row a consulted plan is read from (`registro`), its
// advances' field and whether the card list heads the form (`cartaoPrimeiro`) and what is said
// without a card (`semCartao`).
class TfFinalizaCartao : public FormaNaTela {
    Q_OBJECT
public:
    explicit TfFinalizaCartao(TfFinalizaDocumento& tela);

    BlocoCartao* Cartao;
    ui::LookupCombo* cbCartoes;  // the active cards
    TEditZk *edNumeroParcelas, *edJuros, *edEntrada, *edValorParcela, *edValorTotalDescontoJuros;

    // The kind's amounts, then the instalment and the total with interest.
    bool CalculaValorTotal();

    void confirma() override;
    void mostra() override;
    void atualiza() override { CalculaValorTotal(); }
};
