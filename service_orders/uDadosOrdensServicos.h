#pragma once
#include <QString>
#include <array>
#include <functional>

#include "platform/db/Connection.h"
#include "service_orders/DadosOrdem.h"

// The entry form of a service order: the order's form (products and services grids fed by the
// line dialogs, five extra fields captioned by the settings, a deadline date) with its advances
// and its finishing. Nothing is written while only the header is typed; the order gets its row with
// its first line or dialog that needs it, or when the user agrees on closing, and from then on each
// header field is written as it is left.
class TfDadosOrdensServicos : public TfDadosOrdem {
    Q_OBJECT
public:
    explicit TfDadosOrdensServicos(QWidget* parent = nullptr);

    qint64& IdOrdemServicos = IdDocumento;  // 0 while the new order has no row

    // The screens later parts plug in; their buttons say they are not available while unset.
    // Each runs with the order checked still open (or not written yet, for the line dialogs).
    struct Ganchos {
        std::function<void(TfDadosOrdensServicos&)> incluiProduto, alteraProduto, incluiServico,
            alteraServico, kits, adiantamento, observacoes, observacoesInternas, motivoCancelamento,
            formaPagamento, consultaFinalizacao;
        // The print options; after a finishing the receipt prints as set up, without asking.
        std::function<void(qint64 idOrdemServicos)> imprime, comprovante;
        std::function<void(qint64 idOrdemServicos)> carne;  // an order finished on credit
        std::function<void()> filtrarLista, atualizaTotais;
    };
    static Ganchos& ganchos();

    // Writes the header row when the order has none; IdOrdemServicos is non-zero exactly when
    // the row exists afterwards.
    void GravarNovaOrdemServico() { gravaCabecalho(); }
    void AtualizaGridProdutos() { AtualizaGridItens(); }
    void AtualizaTotalItens() override;
    // The code and the rows tagged with it (the product lines' stock movements, the order's
    // "OSCHE" cheques and "OSPRA" receivables), in one transaction; nothing for key 0. Throws
    // what the database refused; see documento::AlteraCodigo.
    static void AlterarCodigoOrdemServicos(qint64 IdOrdemServicos, qint64 Codigo);
    // A product line off the order with its stock back, inside the caller's transaction.
    static void ExcluirProdutoOrdemServicos(qint64 IdProdutoOrdemServicos,
                                            db::Connection& c = db::Connection::instance());
    // A service line off the order, inside the caller's transaction.
    static void ExcluirServicoOrdemServicos(qint64 IdServicoOrdemServicos,
                                            db::Connection& c = db::Connection::instance());

    void imprimeComprovante(qint64 id) override;
    void imprimeCarne(qint64 id) override;
    void preparaNovo() override;

    ui::DbGrid*& dbgProdutosOrdensServicos = dbgLinhas;
    ui::DbGrid*& dbgServicosOrdensServicos = dbgServicos;
    TBitBtnZk*& btnAlterarProduto = btnAlteraritem;
    TBitBtnZk*& btnExcluirProduto = btnExcluirItem;
    TBitBtnZk*& btnFinalizarOrdemServico = btnFinalizar;
    TBitBtnZk *btnAdiantamento, *btnObservacoesInternas, *btnImprimir;
    TLabelZk *lbAdiantamento, *lbTotalAdiantamento;

protected:
    static const Declaracao& declaracao();
    bool alteraPreco() const override;
    bool focoNoCodigo() const override { return true; }
    bool deixaSemEstoque() const override;
    bool incluiAoSair() const override { return false; }
    bool avisaMinimo() const override;
    void filtraLista() override;
    void colunasNovas(std::vector<documento::Coluna>& colunas) override;
    void formShow() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void focoInicio();
    // Runs the hook when the order is not written yet or still open; otherwise `recusa`, the
    // list refreshed and the form closed.
    void naOrdemAberta(std::function<void(TfDadosOrdensServicos&)> Ganchos::*g,
                       const QString& recusa);
    void btnExcluirServicoClick();
};
