#pragma once
#include "stock/telas/uMovimentoManual.h"

class TfUltimasEntradas;

namespace estoque {

// The product's cost, margin, markup and price after an entry of `quantidade` at `unitario`,
// with the price typed on the screen: the stock writer's rules, exactly.
struct Previa {
    db::Currency custo, margem, markup, pvenda;
};
Previa CalculaPrevia(const ProdutoLido& p, db::Currency quantidade, db::Currency unitario,
                     db::Currency pvenda);

}  // namespace estoque

// "Entrada no Estoque": a stock entry typed by hand, with its supplier, and the product's new
// cost, margin, markup and price shown before it is saved.
class TfEntradaEstoque : public TfMovimentoManual {
    Q_OBJECT
public:
    explicit TfEntradaEstoque(QWidget* parent = nullptr);

    TEditZk* edCodFor;
    TEditZk* edRazaoFor;
    TBitBtnZk* btnBFor;
    TBitBtnZk* btnNFor;
    TBitBtnZk* btnNPro;
    TBitBtnZk* btnUltimasEntradas;
    TEditZk* edEstoqueMinimo;
    TEditZk* edEstoqueMaximo;
    TEditZk* edMaximoMenosAtual;
    QLabel* lbPCustoMedio;
    TEditZk* edPCusto;
    QLabel* LbMargemPorcentagem;
    TEditZk* edMargem;
    TEditZk* edPorcentagemPCusto;
    TEditZk* edPVenda;

    void CalculaPCustoMedio();
    void CalculaPVenda();
    void CalculaMargem();
    void LimpaCampos() override;
    void btnUltimasEntradasClick();

protected:
    void formShow() override;
    bool confere(const estoque::ProdutoLido& p) override;
    void grava(const estoque::ProdutoLido& p, db::Connection& c) override;
    void zeraQuantidades() override;

private:
    void mostraProduto(const estoque::ProdutoLido& p);
    // What a product's lookup filled, at zero: no longer the product of the code typed.
    void zeraProduto();
    void saiDoFornecedor();
    void saiDaMargem();
    TfUltimasEntradas* ultimas_ = nullptr;
};
