#pragma once
#include "core/cadastro/uManutCadastro.h"

namespace estoque {
class CampoProduto;
}

// The stock movements of a period, of every product or of one: a manual movement is reversed
// ("Excluir e Reverter"), a document's refused naming the document to delete instead.
const cadastro::Definicao& DefinicaoMovEstoque();

class TfManutMovEstoque : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutMovEstoque(QWidget* parent = nullptr);

    estoque::CampoProduto* const produto;
    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TEditZk* const edCodPro;
    TEditZk* const edCodigoBarras;
    TEditZk* const edDescPro;
    ui::DbGrid* const DBGManutMovEstoque;

    // The product the list keeps to: 0 for every product (no code, or a code of no product).
    qint64 idProdutoFiltro() const;
};
