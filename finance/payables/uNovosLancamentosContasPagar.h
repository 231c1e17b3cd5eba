#pragma once
#include "finance/uNovosLancamentos.h"

// One supplier's new payable of several instalments, each with its own discount and addition.
class TfNovosLancamentosContasPagar : public TfNovosLancamentos {
    Q_OBJECT
public:
    explicit TfNovosLancamentosContasPagar(QWidget* parent = nullptr);

protected:
    void grava(const NovosLancamentos& n, db::Connection& c) override;
};
