#pragma once
#include <QString>
#include <functional>

#include "service_orders/DadosOrdem.h"
#include "settings/uConfiguracoesOrcamentosOS.h"

// The entry form of a service-order quote: the order's form (products and services grids fed by
// the line dialogs and kits, five extra fields captioned by the settings) with a delivery term in
// days, a validity in place of the hour, and the two discounts' totals.
// Nothing is written while only the header is typed; the quote gets its row with its first line
// or dialog that needs it, or when the user agrees on closing, and from then on each header field
// is written as it is left.
class TfDadosOrcamentosOS : public TfDadosOrdem {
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
    // The labels of both sides, the stored discounts and the total after them.
    void AtualizaTotalItens() override;
    // "F10-Transformar em Ordem de Serviços" shown exactly while typing a quote with lines.
    void MostrarBtnTransformar();

    // A line dialog's write on the lines of `d` (products or services): for a new line the quote
    // written first and the line's key taken, for "Alterar" the selected line's key; then
    // `grava(idLinha)` and the log line (`log` of the quote's code) in one transaction. A
    // refusal is told after the rollback (a quote no longer open closing the dialog and the form
    // when changing), a failure after `falha`; the grid then shows the line. True when written.
    bool GravaLinha(QWidget& dialogo, const documento::Definicao& d, bool alterar,
                    const std::function<void(qint64 idLinha)>& grava,
                    const std::function<QString(const QString& codigo)>& log, const QString& falha);
    // After a line dialog's change was refused: when the quote is no longer open (cancelled or
    // turned on another workstation), the dialog and the form close and the list is refreshed.
    void fechaSeNaoAberto(QWidget& dialogo);

    void imprimeComprovante(qint64 id) override;
    void imprimeCarne(qint64) override {}
    void preparaNovo() override {}

    TEditZk*& edValidade = edDataOpcional;
    ui::DbGrid*& dbgProdutosOrcamentosOS = dbgLinhas;
    ui::DbGrid*& dbgServicosOrcamentosOS = dbgServicos;
    TBitBtnZk*& btnAlterarProduto = btnAlteraritem;
    TBitBtnZk*& btnExcluirProduto = btnExcluirItem;
    TBitBtnZk*& btnTransformar = btnFinalizar;
    TBitBtnZk *btnObservacoesInternas, *btnCondicoesPagamento, *btnDescontos, *btnImprimir;
    TLabelZk *lbTotalDescontos, *lbTotalComDescontos;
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
    void formShow() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void focoInicio();
    ConfiguracoesOrcamentosOS cfg_;
};
