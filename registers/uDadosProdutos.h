#pragma once
#include <QString>
#include <vector>

#include "core/cadastro/uDadosCadastro.h"

class TEditZk;
class TBitBtnZk;
class TMemoZk;
class TComboBoxZk;
class TLabelZk;
namespace cadastro {
class ComboCadastro;
}

// The product's fields as the register declares them: places, kinds, texts, the price rules
// worked out on leaving the cost, the margin, the markup or the price.
const std::vector<cadastro::Campo>& CamposProdutos();

// One product, new, changed or shown: prices from the cost and a margin or a markup, internal
// barcodes, and the initial stock of a new product as a stock entry in the same transaction.
class TfDadosProdutos : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosProdutos(QWidget* parent = nullptr);

    using cadastro::TfDadosCadastro::abre;
    // Shows the form modally: "Novo", "Alterar" or "Consultar" (with the product's key).
    void abre(const QString& operacao, qint64 idProduto = 0);

    // True when another product than `idProduto` has the code (already right-aligned).
    static bool CodigoExiste(const QString& codigo, qint64 idProduto);

    void btnGerarCodigoBarrasClick();
    void CalculaPVenda();
    void CalculaMargem();
    // The margin rules on leaving the margin, then the price.
    void edMargemExit();
    void CarregaConfiguracoesProduto();

    TEditZk *const edDescricao, *const edUnidade, *const edCodigoBarras, *const edReferencia,
                                                                             *const edNCM;
    TBitBtnZk* const btnGerarCodigoBarras;
    cadastro::ComboCadastro* const cbGruposProdutos;
    TBitBtnZk* const btnNGrupoProdutos;
    cadastro::ComboCadastro* const cbSubgruposProdutos;
    TBitBtnZk* const btnNSubgrupoProdutos;
    TEditZk *const edPCusto, *const edMargem, *const edPorcentagemPCusto, *const edPVenda,
                                                                              *const edComissao;
    TEditZk *const edEstoqueMinimo, *const edEstoqueMaximo, *const edQuantidade;
    TMemoZk* const edObservacoes;
    cadastro::ComboCadastro* const cbLocalizacoes;
    TBitBtnZk* const btnNLocalizacao;
    TComboBoxZk* const cbAtivoInativo;
    TEditZk* const edMotivoInatividade;
    TComboBoxZk* cbConfiguracoesMargemPorcentagem;
    QLabel* lbFornecedor;
    TEditZk *edCodFor, *edRazaoFor;
    TLabelZk* lbUltimoCodigo;

private:
    void mostraProprios();  // the own controls for the mode, after the framework's showing
    void cbConfiguracoesMargemPorcentagemChange(int indice);
    void mostraFornecedor(bool visivel);

    bool dimensionado_ = false;
    bool carregando_ = false;  // the price-mode combo is being set, not changed by the user
};
