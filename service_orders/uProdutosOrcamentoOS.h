#pragma once
#include <QString>

#include "service_orders/DialogoLinha.h"

class TfDadosOrcamentosOS;

// A product line of the quote open in the entry form; no stock is tested or moved. "Incluir"
// adds lines (merged with an equal one, the dialog staying open for the next); "Alterar"
// rewrites the selected line (product, quantity, price) under its key without merging, then
// closes.
class TfProdutosOrcamentoOs : public TfDialogoLinhaOrdem {
    Q_OBJECT
public:
    explicit TfProdutosOrcamentoOs(TfDadosOrcamentosOS& orcamento, QWidget* parent = nullptr);

    void edCodProExit();
    void edCodigoBarrasExit();
    void btnIncluirProdutoClick();
    void LimpaCampos();

    TEditZk *edCodPro, *edCodigoBarras, *edDescPro, *edUnidade, *edQuantAtual;
    TBitBtnZk *&btnBPro = btnBusca, *&btnNPro = btnNovo, *&btnIncluirProduto = btnIncluir;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void busca(bool porBarras);
    TfDadosOrcamentosOS& orc_;
};
