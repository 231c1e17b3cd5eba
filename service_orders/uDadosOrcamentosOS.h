#pragma once
#include <QString>
#include <array>
#include <functional>

#include "documents/DadosDocumento.h"
#include "settings/uConfiguracoesOrcamentosOS.h"

// The entry form of a service-order quote: the documents' entry form with a products grid and a
// services grid fed by the line dialogs and kits, five extra fields captioned by the settings, a
// delivery term in days and a validity in place of the hour, and the two discounts' totals.
// Nothing is written while only the header is typed; the quote gets its row with its first line
// or dialog that needs it, or when the user agrees on closing, and from then on each header field
// is written as it is left.
class TfDadosOrcamentosOS : public TfDadosDocumento {
    Q_OBJECT
public:
    explicit TfDadosOrcamentosOS(QWidget* parent = nullptr);

    qint64& IdOrcamentoOrdemServicos = IdDocumento;  // 0 while the new quote has no row
    // The quote settings, read again at each showing.
    const ConfiguracoesOrcamentosOS& configuracoes() const { return cfg_; }

    // What other screens plug in; their buttons say they are not available while unset.
    struct Ganchos {
        std::function<void(TfDadosOrcamentosOS&)> observacoes, observacoesInternas,
            motivoCancelamento, transforma;
        std::function<void(qint64 idOrcamentoOrdemServicos)> imprime;
        std::function<void()> filtrarLista;
    };
    static Ganchos& ganchos();

    // Writes the header row when the quote has none; IdOrcamentoOrdemServicos is non-zero exactly
    // when the row exists afterwards.
    void GravarNovoOrcamentoOS() { gravaCabecalho(); }
    void AtualizaGridProdutos() { AtualizaGridItens(); }
    void AtualizaGridServicos();
    // The labels of both sides, the stored discounts and the total after them.
    void AtualizaTotalItens() override;
    // "F10-Transformar em Ordem de Serviços" shown exactly while typing a quote with lines.
    void MostrarBtnTransformar();

    // After a line dialog's change was refused: when the quote is no longer open (cancelled or
    // turned on another workstation), the dialog and the form close and the list is refreshed.
    void fechaSeNaoAberto(QWidget& dialogo);

    bool consultando() const override;
    void imprimeComprovante(qint64 id) override;
    void imprimeCarne(qint64) override {}
    void preparaNovo() override {}

    TEditZk *edCampo1, *edCampo2, *edCampo3, *edCampo4, *edCampo5, *edPrazo;
    TEditZk*& edValidade = edDataOpcional;
    TLabelZk *lbCampo1, *lbCampo2, *lbCampo3, *lbCampo4, *lbCampo5;
    ui::DbGrid*& dbgProdutosOrcamentosOS = dbgLinhas;
    ui::DbGrid* dbgServicosOrcamentosOS;
    TBitBtnZk*& btnAlterarProduto = btnAlteraritem;
    TBitBtnZk*& btnExcluirProduto = btnExcluirItem;
    TBitBtnZk*& btnTransformar = btnFinalizar;
    TBitBtnZk *btnIncluirProduto, *btnIncluirKit2, *btnIncluirServico, *btnAlterarServico,
        *btnExcluirServico, *btnObservacoesInternas, *btnCondicoesPagamento, *btnDescontos,
        *btnImprimir;
    TLabelZk *lbTotalServicos, *lbTotalDescontos, *lbTotalComDescontos;
    TLabelZk*& lbSituacao = lbFormaPagamento;

protected:
    static const Declaracao& declaracao();
    bool alteraPreco() const override { return cfg_.alterarPrecoProduto; }
    bool focoNoCodigo() const override { return true; }
    bool deixaSemEstoque() const override { return true; }
    bool incluiAoSair() const override { return false; }
    bool avisaMinimo() const override { return false; }
    void filtraLista() override;
    void linhasMudaram() override { MostrarBtnTransformar(); }
    void colunasNovas(std::vector<documento::Coluna>& colunas) override;
    void espelhoNovo(db::DataSet& v) override;
    void gravaCabecalho() override;
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::array<TEditZk*, 5> campos() const;
    qint64 prazo() const;
    void focoInicio();
    ConfiguracoesOrcamentosOS cfg_;
};
