#pragma once
#include "finance/uNovosLancamentos.h"

// One supplier's new payable of several instalments, each with its own discount and addition.
class TfNovosLancamentosContasPagar : public TfNovosLancamentos {
    Q_OBJECT
public:
    explicit TfNovosLancamentosContasPagar(QWidget* parent = nullptr);

    TEditZk* const edCodFor;
    TEditZk* const edRazao;
    TBitBtnZk* const btnBFor;
    TBitBtnZk* const btnNFor;
    cadastro::ComboCadastro* const cbGruposContasPagar;
    cadastro::ComboCadastro* const cbSubGruposContasPagar;

protected:
    void grava(const NovosLancamentos& n, db::Connection& c) override;
};
