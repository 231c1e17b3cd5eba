#pragma once
#include <QString>
#include <functional>

#include "documents/DadosDocumento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// The entry form of a purchase order: the documents' entry form given the order's words, a
// supplier in place of the customer, no hour and no seller, its own header fields (delivery
// deadline, supplier's document, invoicing and delivery dates) and stock figures of the
// product. A new order gets its row with its first item (or its notes); from then on each
// header field is written as it is left and each item at once. Once invoiced only the
// document and the delivery date change, and no item.
class TfDadosPedidosCompras : public TfDadosDocumento {
    Q_OBJECT
public:
    explicit TfDadosPedidosCompras(QWidget* parent = nullptr);

    qint64& IDPedidoCompra = IdDocumento;  // 0 while the new order has no row
    QString FocoCodProCodBar;              // "CODPRO" or "CODBAR", read at each showing

    // What later screens plug in (their buttons stay disabled while unset): the payment-form
    // chooser, the invoice of a stored payment form shown, the receiving, the notes, the cancel
    // reason, and the list's refresh after a refusal.
    struct Ganchos {
        std::function<void(TfDadosPedidosCompras&)> faturar;
        std::function<void(TfDadosPedidosCompras&, const QString& forma)> consultaFaturamento;
        std::function<void(TfDadosPedidosCompras&)> receber, observacoes, motivoCancelamento;
        std::function<void()> filtrarLista;
    };
    static Ganchos& ganchos();

    void GravarNovoPedidoCompra() { gravaCabecalho(); }
    // The item writer, inside the caller's transaction; throws the refusal for the caller to
    // show after its rollback (documento::GravaLinha).
    static void GravarItemPedidoCompra(qint64 IdPedidoCompra, qint64 IDItemPedidoCompra,
                                       qint64 IdProduto, db::Currency Quantidade,
                                       db::Currency ValorUnitario,
                                       db::Connection& c = db::Connection::instance());
    // The item written again under its own key with the new quantity and unit value, and the
    // log line, inside the caller's transaction; throws as GravarItemPedidoCompra.
    static void AlterarItemPedidoCompra(qint64 IdPedidoCompra, qint64 IDItemPedidoCompra,
                                        qint64 IdProduto, db::Currency Quantidade,
                                        db::Currency ValorUnitario, const QString& log,
                                        db::Connection& c = db::Connection::instance());
    // The new code and the document of the order's stock rows, cheques and payables, in one
    // transaction; throws what the database refused.
    static void AlterarCodigoPedidoCompra(qint64 IdPedidoCompra, qint64 Codigo);
    void AtualizaGridItensPedidosCompras() { AtualizaGridItens(); }
    void AtualizaTotalItens() override;
    void LimparCampos();
    void CamposEmReadOnly(bool CampoEmReadOnly);
    // After an invoice or a receipt from this form: an empty new order.
    void PreparaNovoPedido();

    bool consultando() const override;
    void imprimeComprovante(qint64) override {}
    void imprimeCarne(qint64) override {}
    void preparaNovo() override { PreparaNovoPedido(); }

    void edPrazoEntregaExit();
    void edDocumentoExit();
    void btnFaturarClick();
    void btnAlterarItemClick();
    void btnUltimasEntradasClick();

    TEditZk *edPrazoEntrega, *edDocumento, *edDataFaturamento, *edDataEntrega;
    TEditZk *edEstoqueMinimo, *edEstoqueMaximo, *edMaximoMenosAtual;
    TLabelZk *lbDataFaturamento, *lbDataEntrega;
    TBitBtnZk *btnReceber, *btnUltimasEntradas;
    // The order's names of the shared controls.
    TEditZk*& edCodFor = edCodCli;
    TEditZk*& edRazaoFor = edNomeCli;
    TBitBtnZk*& btnBFor = btnBCli;
    TBitBtnZk*& btnNFor = btnNCli;
    TBitBtnZk*& btnFaturar = btnFinalizar;
    TBitBtnZk*& btnAlterarItem = btnAlteraritem;
    ui::DbGrid*& dbgItensPedidosCompras = dbgLinhas;

protected:
    static const Declaracao& declaracao();
    bool alteraPreco() const override { return true; }
    bool focoNoCodigo() const override;
    bool deixaSemEstoque() const override { return true; }
    bool incluiAoSair() const override { return false; }
    bool avisaMinimo() const override { return false; }
    void filtraLista() override;
    void gravaCabecalho() override;
    void colunasNovas(std::vector<documento::Coluna>& colunas) override;
    void espelhoNovo(db::DataSet& v) override;
    void produtoMostrado(const QHash<QString, db::Value>& produto) override;
    void produtoLimpo() override;
    void limpaProduto() override;
    void formShow() override;

private:
    void criaCampos();
    void liga();
    void mostraFaturado();
    void ajustaBotoes();
};
