#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

#include "core/cadastro/uDadosCadastro.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TMemoZk;
class TComboBoxZk;
class TLabelZk;
namespace cadastro {
class ComboCadastro;
}

// One product, new, changed or shown: prices from the cost and a margin or a markup, internal
// barcodes, and the initial stock of a new product as a stock entry in the same transaction.
class TfDadosProdutos : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosProdutos(QWidget* parent = nullptr);

    qint64 IDProduto = 0;           // the product changed or shown; 0 for a new one
    qint64 AuxIdGrupoProdutos = 0;  // the group the subgroup list was last filled for

    // Shows the form modally: "Novo", "Alterar" or "Consultar" (with the product's key).
    void abre(const QString& operacao, qint64 idProduto = 0);
    // "Novo_Fora" for a caller: checks the new-product permission, shows the form and, after
    // each new product, gives its stored code to `aoGravar` when the caller key is one of the
    // eight that take it. Returns the code of the last product saved, if any.
    std::optional<QString> novoFora(const QString& chave,
                                    std::function<void(const QString&)> aoGravar = {});

    // True when another product than `idProduto` has the code (already right-aligned).
    static bool CodigoExiste(const QString& codigo, qint64 idProduto);

    void btnGravarClick();
    void btnGerarCodigoBarrasClick();
    void CalculaPVenda();
    void CalculaMargem();
    void CarregaConfiguracoesProduto();
    void LimpaCampos();
    void CamposEmReadOnly(bool ReadOnly);

    // Told after every committed save from "Novo" or "Alterar", with the product's key.
    std::function<void(const QString& operacao, qint64 id)> aposGravar;

    TEditZk *edCodigo, *edDescricao, *edUnidade, *edCodigoBarras, *edReferencia, *edNCM;
    TBitBtnZk* btnGerarCodigoBarras;
    cadastro::ComboCadastro* cbGruposProdutos;
    TBitBtnZk* btnNGrupoProdutos;
    cadastro::ComboCadastro* cbSubgruposProdutos;
    TBitBtnZk* btnNSubgrupoProdutos;
    TEditZk *edPCusto, *edMargem, *edPorcentagemPCusto, *edPVenda, *edComissao;
    TLabelZk* lbMargemPorcentagem;
    TEditZk *edEstoqueMinimo, *edEstoqueMaximo, *edQuantidade;
    TLabelZk* lbQuantidade;
    TMemoZk* edObservacoes;
    cadastro::ComboCadastro* cbLocalizacoes;
    TBitBtnZk* btnNLocalizacao;
    TComboBoxZk* cbAtivoInativo;
    TLabelZk* lbMotivoInatividade;
    TEditZk* edMotivoInatividade;
    TComboBoxZk* cbConfiguracoesMargemPorcentagem;
    TLabelZk* lbFornecedor;
    TEditZk *edCodFor, *edRazaoFor;
    TLabelZk* lbUltimoCodigo;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

protected:
    void formShow() override;

private:
    bool ChecaCodigo();
    void edCodigoExit();
    void edDescricaoExit();
    void edMargemExit();
    void calculaPVenda();
    void cbGruposProdutosExit();
    void cbConfiguracoesMargemPorcentagemChange(int indice);
    void AbreCdsSubGruposProdutos();
    void mostraMotivo(bool inativo);
    bool ehNovo() const;
    void lembraPrecos();
    bool mudou(const TEditZk* e) const;

    cadastro::NovoFora fora_;
    bool carregando_ = false;  // the price-mode combo is being set, not changed by the user
    // The cost, margin, markup and price as last shown by the form: leaving one the user did not
    // change recomputes nothing.
    QHash<const TEditZk*, db::Currency> precos_;
};
