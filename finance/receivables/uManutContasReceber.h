#pragma once
#include <QDate>

#include "finance/ManutContas.h"

// The receivable instalments of a period on one of three dates, by status and customer, or found
// by entry number or document; five totals with late charges counted to today; the door to every
// receivable action, with the cancellation, deletion and receipt of one instalment.
const cadastro::Definicao& DefinicaoContasReceber();

class TfManutContasReceber : public finance::TfManutContas {
    Q_OBJECT
public:
    explicit TfManutContasReceber(QWidget* parent = nullptr);

    using Ganchos = finance::GanchosContas;
    static Ganchos& ganchos();

    TBitBtnZk* const btnExcluirRecebimentos;
    finance::TfExclusaoHistorico* const exclusaoRecebimentos;
    TBitBtnZk* btnGerarRecibo;

    void btnGerarReciboClick();

    // The one list of the run, which the menu and the start-up reminder both show.
    static TfManutContasReceber& instancia(QWidget* pai = nullptr);
};
