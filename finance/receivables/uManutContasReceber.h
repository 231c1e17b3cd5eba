#pragma once
#include <QDate>

#include "finance/ManutContas.h"

// The receivable instalments of a period on one of three dates, by status and customer, or found
// by entry number or document; five totals with late charges counted to today; the door to every
// receivable action, with the cancellation, deletion and receipt of one instalment.
const cadastro::Definicao& DefinicaoContasReceber();

class TfManutContasReceber : public finance::TfManutContas,
                             public finance::UmaLista<TfManutContasReceber> {
    Q_OBJECT
public:
    explicit TfManutContasReceber(QWidget* parent = nullptr);

    TBitBtnZk* const btnExcluirRecebimentos;
    finance::TfExclusaoHistorico* const exclusaoRecebimentos;
    TBitBtnZk* btnGerarRecibo;

    void btnGerarReciboClick();
};
