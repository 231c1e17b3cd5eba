#pragma once
#include <QString>
#include <functional>

#include "documents/DadosDocumento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "settings/uConfiguracoesVendasConsignadas.h"

// The entry form of a consignment sale: the documents' entry form with a deadline in place of
// the hour, the consignment's words and settings (read at every showing), its showing per mode
// and its own buttons. The consignment gets its row with its first line (a customer required);
// from then on each header field is written as it is left and each line with its stock exit.
class TfDadosVendasConsignadas : public TfDadosDocumento {
    Q_OBJECT
public:
    explicit TfDadosVendasConsignadas(QWidget* parent = nullptr);

    qint64& IDVendaConsignada = IdDocumento;  // 0 while the new consignment has no row

    // What later screens plug in; their buttons stay disabled while unset. `imprime` prints
    // the consignment with that key; `filtrarLista` refreshes the list after a refusal.
    struct Ganchos {
        std::function<void(TfDadosVendasConsignadas&)> alteraQuantidade, excluiCodBarras, kits,
            observacoes, motivoCancelamento, transforma;
        std::function<void(qint64 idVendaConsignada)> imprime;
        std::function<void()> filtrarLista;
    };
    static Ganchos& ganchos();

    void GravarNovaVendaConsignada() { gravaCabecalho(); }
    void AtualizaGridItensVendasConsignadas() { AtualizaGridItens(); }
    // The line writer, inside the caller's transaction, with the stock rule of the settings;
    // throws the refusal for the caller to show after its rollback (documento::GravaLinha).
    static void GravarItemVendaConsignada(qint64 IdVendaConsignada, qint64 IDItemVendaConsignada,
                                          qint64 IdProduto, db::Currency Quantidade,
                                          db::Currency ValorUnitario,
                                          db::Connection& c = db::Connection::instance());
    // Takes a line off and gives its quantity back to stock, inside the caller's transaction.
    static void ExcluirItemVendaConsignada(qint64 IdItemVendaConsignada,
                                           db::Connection& c = db::Connection::instance());
    // The code and the stock rows' document number, in one transaction; throws.
    static void AlterarCodigoVendaConsignada(qint64 IdVendaConsignada, qint64 Codigo);

    void btnImprimirClick();

    void imprimeComprovante(qint64 id) override;
    void imprimeCarne(qint64) override {}
    void preparaNovo() override {}

    // The deadline (`prazo`), in place of the hour: may stay empty.
    TEditZk*& edPrazo = edDataOpcional;
    // The consignment's names of the base form's widgets.
    ui::DbGrid*& dbgItensVendasConsignadas = dbgLinhas;
    TLabelZk*& lbSituacao = lbFormaPagamento;
    TBitBtnZk*& btnAlterarItem = btnAlteraritem;
    TBitBtnZk *btnExcluirCodBarras, *btnTransformar, *btnImprimir;

protected:
    static const Declaracao& declaracao();
    bool alteraPreco() const override { return cfg_.alterarPreco; }
    bool focoNoCodigo() const override { return cfg_.focoCodProCodBar == FocoItem::CodigoProduto; }
    bool deixaSemEstoque() const override { return cfg_.deixarVenderSemEstoque; }
    bool incluiAoSair() const override { return cfg_.incluirProdutoSair; }
    bool avisaMinimo() const override { return cfg_.avisarProdutoEMinimo; }
    void filtraLista() override;
    void linhasMudaram() override;
    void formShow() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void focoInicio();
    ConfiguracoesVendasConsignadas cfg_;
};
