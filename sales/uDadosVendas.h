#pragma once
#include <QString>
#include <functional>

#include "core/Identificadores.h"
#include "documents/TelaDocumento.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TLabelZk;
namespace ui {
class DbGrid;
}
namespace db {
class DataSet;
}

// The counter screen of a sale: the header (code, date, hour, customer, seller), the product
// input with its items and totals, and F10 to the payment forms. A new sale gets its row only
// when its first item (or the observations, or a kit) needs it; from then on every header field
// is written as it is left and every item with its stock exit.
class TfDadosVendas : public ui::FormBase, public documento::Tela {
    Q_OBJECT
public:
    explicit TfDadosVendas(QWidget* parent = nullptr);

    qint64 IDVenda = 0;  // 0 while the new sale has no row

    // What later screens plug in: the finishing form of a stored payment form (F10 in
    // "Consultar"), the item change, the kits, the observations, the cancel reason (their
    // buttons stay disabled while unset), and the list's refresh after a refusal. A list hears
    // of a finished sale through core::Avisos.
    struct Ganchos {
        std::function<void(TfDadosVendas&, const QString& forma)> consultaFinalizacao;
        std::function<void(TfDadosVendas&)> alteraItem, kits, observacoes, motivoCancelamento;
        std::function<void()> filtrarLista;
        std::function<void(qint64 idVenda)> imprimeComprovante;
        std::function<void(qint64 idVenda)> imprimeCarne;  // the booklet of an instalment sale
    };
    static Ganchos& ganchos();

    void LimparCampos();
    void NovoCodigo();
    void CamposEmReadOnly(bool CampoEmReadOnly);
    void FocoInicioVenda();
    void AtualizaGridItensVendas();
    void GravarNovaVenda();
    bool ValidaDadosVenda(qint64& IdCliente);
    void ChecaCodigo();
    // Throws what the database refused; see documento::AlteraCodigo.
    static void AlterarCodigoVenda(qint64 IdVenda, qint64 Codigo);
    // The item writer (inside the caller's transaction) and remover; both throw the refusal for
    // the caller to show after its rollback (documento::GravaLinha).
    static void GravarItemVenda(qint64 IdVenda, qint64 IDItemVenda, qint64 IdProduto,
                                db::Currency Quantidade, db::Currency ValorUnitario);
    static void ExcluirItemVenda(qint64 IdItemVenda);
    void AtualizaTotalItens();
    // After a sale was finished: the screen is ready for the next one.
    void PreparaNovaVenda();
    // Sets the fields of the sale's row in CdsVendas without writing anything back.
    void espelha(const std::function<void(db::DataSet&)>& f) override;

    // What the finishing forms see of the sale.
    qint64 idDocumento() const override { return IDVenda; }
    bool consultando() const override;
    QString codigo() const override;
    QDate data() const override;
    QString nomeCliente() const override;
    void atualizaLinhas() override { AtualizaGridItensVendas(); }
    void imprimeComprovante(qint64 id) override;
    void imprimeCarne(qint64 id) override;
    void preparaNovo() override { PreparaNovaVenda(); }

    void edCodigoExit();
    void edDataExit();
    void edHoraExit();
    void edCodCliExit();
    void edCodVenExit();
    void edCodProEnter();
    void edCodProExit();
    void edCodigoBarrasExit();
    void edQuantidadeExit();
    void CalculaVTotal();
    void btnIncluirItemClick();
    void btnExcluirItemClick();
    void btnFinalizarVendaClick();
    void btnBCliClick();
    void btnNCliClick();
    void btnBVenClick();
    void btnBProClick();
    void btnNProClick();

    TEditZk *edCodigo, *edData, *edHora, *edCodCli, *edNomeCli, *edCodVen, *edNomeVen;
    TBitBtnZk *btnBCli, *btnNCli, *btnBVen;
    TEditZk *edCodPro, *edCodigoBarras, *edDescPro, *edUnidade, *edQuantAtual, *edQuantidade,
        *edValorUnitario, *edValorTotal;
    TBitBtnZk *btnBPro, *btnNPro, *btnIncluirItem, *btnIncluirKit;
    ui::DbGrid* dbgItensVendas;
    TLabelZk *lbTotal, *lbTotalProdutos, *lbFormaPagamento;
    TBitBtnZk *btnAlteraritem, *btnMotivoCancelamento, *btnExcluirItem, *btnFinalizarVenda,
        *btnObservacoes, *btnFechar;

protected:
    void formShow() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Whether the open sale can still be changed; otherwise the refusal, the list refreshed and
    // the form closed.
    bool aindaAberta(const QString& recusa);
    // Fills the product inputs from the current row of a product look-up.
    void mostraProduto(db::DataSet& produto);
    void focoProduto();
    void mostraDicas(bool mostra);
    struct Pessoa;
    void saiPessoa(const Pessoa& p);
    // Writes one header column of the open sale with its log line; false (told) when it failed.
    bool alteraCabecalho(core::NomeSql coluna, const db::Value& valor);
    QString textoQuantidade(db::Currency q) const;
};
