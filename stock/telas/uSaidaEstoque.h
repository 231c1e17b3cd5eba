#pragma once
#include "stock/telas/uMovimentoManual.h"

// "Saída no Estoque": a stock exit typed by hand, never more than the stock.
class TfSaidaEstoque : public TfMovimentoManual {
    Q_OBJECT
public:
    explicit TfSaidaEstoque(QWidget* parent = nullptr);

    void LimpaCampos() override;

protected:
    void formShow() override;
    bool confere(const estoque::ProdutoLido& p) override;
    void grava(const estoque::ProdutoLido& p, db::Connection& c) override;
};
