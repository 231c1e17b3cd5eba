#pragma once
#include <QDate>

#include "finance/ManutContas.h"

class TRadioButtonZk;
class TfNovosLancamentosContasReceber;
class TfExclusaoRecebimentosContasReceber;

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

    TRadioButtonZk* const rbDataUltimoRecebimento;
    TEditZk* const edCodCli;
    TEditZk* const edNomeCli;
    TBitBtnZk* const btnBCli;
    ui::DbGrid* const dbgContasReceber;
    QLabel* const lbTotalRecebidas;
    QLabel* const lbTotalAReceber;
    TBitBtnZk *btnGerarRecibo, *btnExcluirRecebimentos;
    TfNovosLancamentosContasReceber* const novos;
    TfExclusaoRecebimentosContasReceber* const exclusaoRecebimentos;

    void btnGerarReciboClick();
    void btnExcluirRecebimentosClick();

    // The one list of the run, which the menu and the start-up reminder both show.
    static TfManutContasReceber& instancia(QWidget* pai = nullptr);

protected:
    void novosVarias() override;
};
