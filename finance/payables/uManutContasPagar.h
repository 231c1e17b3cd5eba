#pragma once
#include "finance/ManutContas.h"

// The payable instalments of a period on one of three dates, by status and supplier, or found
// by entry number or document; five totals; the door to every payables action, with the
// cancellation and deletion of one instalment and the deletion of one payment.
const cadastro::Definicao& DefinicaoContasPagar();

class TfManutContasPagar : public finance::TfManutContas {
    Q_OBJECT
public:
    explicit TfManutContasPagar(QWidget* parent = nullptr);

    using Ganchos = finance::GanchosContas;
    static Ganchos& ganchos();

    TBitBtnZk* const btnExcluirPagamento;

    // The one list of the run, which the menu and the start-up reminder both show.
    static TfManutContasPagar& instancia(QWidget* pai = nullptr);
};
