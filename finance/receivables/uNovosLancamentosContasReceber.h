#pragma once
#include "finance/uNovosLancamentos.h"

// One customer's new receivable of several instalments, with the fine and interest of the
// receivables settings stored on each.
class TfNovosLancamentosContasReceber : public TfNovosLancamentos {
    Q_OBJECT
public:
    explicit TfNovosLancamentosContasReceber(QWidget* parent = nullptr);

    TEditZk *edMulta, *edJuros;

protected:
    void limpaLado() override;
    void grava(const NovosLancamentos& n, db::Connection& c) override;
};
