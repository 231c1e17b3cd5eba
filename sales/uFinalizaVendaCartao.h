#pragma once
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

    // What the window hands to the transaction.
    struct Dados {
        qint64 idVenda = 0;
        db::Currency total;  // the items' total shown
        finalizacao::Desconto desconto;
        qint64 idCartao = 0;
        int numeroParcelas = 1;
        db::Currency juros;       // the interest typed, a percentage
        db::Currency entrada;     // the down payment
        db::Currency valorTotal;  // the total with discount and interest shown
    };
    // Inside the caller's transaction; throws on every refusal.
    static void FinalizarVendaCartao(const Dados& d,
                                     db::Connection& c = db::Connection::instance());
    // The window's own values through the transaction above; false (rolled back) on any failure.
    bool FinalizarVendaCartao();

    // The base's amounts, then the instalment and the total with interest.
    bool CalculaValorTotal();
    bool ChecaNumeroMaxParcelas();
    void btnConfirmarClick() override;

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
    Dados dados() const;
};

TfFinalizaVendaCartao& FinalizaVendaCartao();
