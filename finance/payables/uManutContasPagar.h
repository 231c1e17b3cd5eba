#pragma once
#include "finance/ManutContas.h"

class TRadioButtonZk;
class TfNovosLancamentosContasPagar;
class TfExclusaoPagamentosContasPagar;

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

    TRadioButtonZk* const rbDataUltimoPagamento;
    TEditZk* const edCodFor;
    TEditZk* const edRazaoFor;
    TBitBtnZk* const btnBFor;
    ui::DbGrid* const dbgContasPagar;
    QLabel* const lbTotalPagas;
    QLabel* const lbTotalAPagar;
    TBitBtnZk* btnExcluirPagamento;
    TfNovosLancamentosContasPagar* const novos;
    TfExclusaoPagamentosContasPagar* const exclusaoPagamentos;

    void btnExcluirPagamentoClick();

    // The one list of the run, which the menu and the start-up reminder both show.
    static TfManutContasPagar& instancia(QWidget* pai = nullptr);

protected:
    void novosVarias() override;
};
