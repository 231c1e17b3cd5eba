#pragma once
#include <QString>

#include "service_orders/DialogoLinha.h"

class TfDadosOrdensServicos;

// A product line of the order open in the entry form, out of stock as it is written: "Incluir"
// adds lines (merged with an equal one, the dialog staying open for the next), "Alterar"
// replaces the selected line under a new key, its stock back and out again, then closes.
class TfProdutosOrdemServicos : public TfDialogoLinhaOrdem {
    Q_OBJECT
public:
    explicit TfProdutosOrdemServicos(TfDadosOrdensServicos& ordem, QWidget* parent = nullptr);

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
    TfDadosOrdensServicos& os_;
};

// Plugs the product dialog into the entry form's "F2 - Incluir Produto" and "Alterar Produto".
void LigaProdutosOrdemServicos();
