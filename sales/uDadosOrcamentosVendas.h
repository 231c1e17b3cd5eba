#pragma once
#include <QString>
#include <functional>

#include "documents/DadosDocumento.h"
#include "settings/uConfiguracoesOrcamentosVendas.h"

// The entry form of a sales quote: the documents' entry form with a validity in place of the
// hour, an optional customer, lines that take no stock, the discount and its totals, and the
// quote's own buttons. The quote gets its row with its first write (a line, a kit, the
// discount, the payment terms or the observations); from then on each header field is written
// as it is left, each in its own transaction.
class TfDadosOrcamentosVendas : public TfDadosDocumento {
    Q_OBJECT
public:
    explicit TfDadosOrcamentosVendas(QWidget* parent = nullptr);

    qint64& IDOrcamentoVenda = IdDocumento;  // 0 while the new quote has no row
    const ConfiguracoesOrcamentosVendas& configuracoes() const { return cfg_; }

    // What later screens plug in; their buttons stay disabled while unset.
    struct Ganchos {
        std::function<void(TfDadosOrcamentosVendas&)> observacoes, motivoCancelamento, transforma;
        std::function<void(qint64 idOrcamentoVenda)> imprime;
        std::function<void()> filtrarLista;
    };
    static Ganchos& ganchos();

    void GravarNovoOrcamentoVenda() { gravaCabecalho(); }
    void AtualizaGridProdutosOrcamentosVendas() { AtualizaGridItens(); }
    void AtualizaTotalProdutos() { AtualizaTotalItens(); }
    void AtualizaTotalItens() override;
    void btnImprimirClick();

    void imprimeComprovante(qint64 id) override;
    void imprimeCarne(qint64) override {}
    void preparaNovo() override {}

    TEditZk*& edValidade = edDataOpcional;
    ui::DbGrid*& dbgProdutosOrcamentosVendas = dbgLinhas;
    TLabelZk*& lbTransformadoVenda = lbFormaPagamento;
    TLabelZk *lbDescontos, *lbValorTotalComDescontos;
    TBitBtnZk*& btnAlterarItem = btnAlteraritem;
    TBitBtnZk *btnTransformar, *btnCondicoesPagamento, *btnDescontos, *btnImprimir;

protected:
    static const Declaracao& declaracao();
    bool alteraPreco() const override { return cfg_.alterarPreco; }
    bool focoNoCodigo() const override { return cfg_.focoCodProCodBar == FocoItem::CodigoProduto; }
    bool deixaSemEstoque() const override { return true; }
    bool incluiAoSair() const override { return cfg_.incluirProdutoSair; }
    bool avisaMinimo() const override { return false; }
    void filtraLista() override;
    void linhasMudaram() override;
    void formShow() override;

private:
    void focoInicio();
    ConfiguracoesOrcamentosVendas cfg_;
};
