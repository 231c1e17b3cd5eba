#pragma once
#include <QString>

#include "service_orders/DialogoLinha.h"

class TfDadosOrdensServicos;

// A product line of the order open in the entry form, out of stock as it is written: "Incluir"
// adds lines (merged with an equal one, the dialog staying open for the next), "Alterar"
// replaces the selected line under a new key, its stock back and out again, then closes.
class TfProdutosOrdemServicos : public TfDialogoProdutoOrdem {
    Q_OBJECT
public:
    explicit TfProdutosOrdemServicos(TfDadosOrdensServicos& ordem, QWidget* parent = nullptr);

    void btnIncluirProdutoClick();

    TBitBtnZk*& btnIncluirProduto = btnIncluir;

protected:
    void formShow() override;
    QString recusa(const cadastro::Registro& produto, bool porBarras) const override;

private:
    // The dialog and its order, for the log line of a refusal or failure.
    QString onde() const;

    TfDadosOrdensServicos& os_;
};

// Plugs the product dialog into the entry form's "F2 - Incluir Produto" and "Alterar Produto".
void LigaProdutosOrdemServicos();
