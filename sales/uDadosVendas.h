#pragma once
#include <QString>
#include <functional>

#include "documents/DadosDocumento.h"
#include "platform/db/Currency.h"

// The counter screen of a sale: the documents' entry form given the sale's words and settings,
// its showing per mode and F10 to the payment forms. A new sale gets its row only when its first
// item (or the observations, or a kit) needs it; from then on every header field is written as
// it is left and every item with its stock exit.
class TfDadosVendas : public TfDadosDocumento {
    Q_OBJECT
public:
    explicit TfDadosVendas(QWidget* parent = nullptr);

    qint64& IDVenda = IdDocumento;  // 0 while the new sale has no row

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

    void FocoInicioVenda();
    void AtualizaGridItensVendas() { AtualizaGridItens(); }
    void GravarNovaVenda() { gravaCabecalho(); }
    // Throws what the database refused; see documento::AlteraCodigo.
    static void AlterarCodigoVenda(qint64 IdVenda, qint64 Codigo);
    // The item writer (inside the caller's transaction) and remover; both throw the refusal for
    // the caller to show after its rollback (documento::GravaLinha).
    static void GravarItemVenda(qint64 IdVenda, qint64 IDItemVenda, qint64 IdProduto,
                                db::Currency Quantidade, db::Currency ValorUnitario);
    static void ExcluirItemVenda(qint64 IdItemVenda);
    // After a sale was finished: the screen is ready for the next one.
    void PreparaNovaVenda();
    // What the finishing forms see of the sale.
    void imprimeComprovante(qint64 id) override;
    void imprimeCarne(qint64 id) override;
    void preparaNovo() override { PreparaNovaVenda(); }

    void btnFinalizarVendaClick();

    // The sale's names of the form's grid and F10.
    ui::DbGrid*& dbgItensVendas = dbgLinhas;
    TBitBtnZk*& btnFinalizarVenda = btnFinalizar;

protected:
    static const Declaracao& declaracao();
    bool alteraPreco() const override;
    bool focoNoCodigo() const override;
    bool deixaSemEstoque() const override;
    bool incluiAoSair() const override;
    bool avisaMinimo() const override;
    void filtraLista() override;
    void formShow() override;
    void closeEvent(QCloseEvent* e) override;
};
