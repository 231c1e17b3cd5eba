#pragma once
#include <QString>

#include "service_orders/DialogoLinha.h"

class TfDadosOrcamentosOS;

// A product line of the quote open in the entry form; no stock is tested or moved. "Incluir"
// adds lines (merged with an equal one, the dialog staying open for the next); "Alterar"
// rewrites the selected line (product, quantity, price) under its key without merging, then
// closes.
class TfProdutosOrcamentoOs : public TfDialogoProdutoOrdem {
    Q_OBJECT
public:
    explicit TfProdutosOrcamentoOs(TfDadosOrcamentosOS& orcamento, QWidget* parent = nullptr);

    void btnIncluirProdutoClick();

    TBitBtnZk*& btnIncluirProduto = btnIncluir;

protected:
    void formShow() override;
    QString recusa(const cadastro::Registro& produto, bool porBarras) const override;

private:
    TfDadosOrcamentosOS& orc_;
};
