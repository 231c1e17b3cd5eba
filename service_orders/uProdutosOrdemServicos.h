#pragma once
#include <QString>

#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TMemoZk;
class TfDadosOrdensServicos;

// A product line of the order open in the entry form, out of stock as it is written: "Incluir"
// adds lines (merged with an equal one, the dialog staying open for the next), "Alterar"
// replaces the selected line under a new key, its stock back and out again, then closes.
class TfProdutosOrdemServicos : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfProdutosOrdemServicos(TfDadosOrdensServicos& ordem, QWidget* parent = nullptr);

    void edCodProExit();
    void edCodigoBarrasExit();
    void CalculaVTotal();
    void btnIncluirProdutoClick();
    void LimpaCampos();

    TEditZk *edCodPro, *edCodigoBarras, *edDescPro, *edUnidade, *edQuantAtual, *edQuantidade,
        *edValorUnitario, *edValorTotal;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnBPro, *btnNPro, *btnIncluirProduto, *btnFechar;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void busca(bool porBarras);
    TfDadosOrdensServicos& os_;
};

// Plugs the product dialog into the entry form's "F2 - Incluir Produto" and "Alterar Produto".
void LigaProdutosOrdemServicos();
