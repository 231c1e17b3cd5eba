#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "core/Log.h"
#include "documents/AdaptadorFinalizacao.h"
#include "documents/BlocoPrazo.h"
#include "documents/Finalizacao.h"
#include "documents/Pagamentos.h"
#include "documents/TelaDocumento.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TLabelZk;
class TComboBoxZk;
class QGridLayout;
class QVBoxLayout;
class BlocoCheques;
class BlocoFatura;
class BlocoPrazo;
class FormaNaTela;
namespace db {
class DataSet;
}

// The finishing or invoicing window of a document kind in one payment form. It shows the totals
// block: the lines' total, a discount (and, for kinds that have one, an addition) in reais or as
// a percentage of that total, each checked as it is left, and the resulting amount; then the
// fields of the payment form (a `FormaNaTela`, documents/FinalizaVista.h and its siblings) and
// Confirmar and Fechar. What the kind says in its refusals comes with `Totais`; the row of the
// payment form names the window (`objeto`) and captions it (`janela`, `consulta`).
//
// A kind derives its one adapter from this class and gives what the payment forms ask of it
// (`AdaptadorFinalizacao`). Its windows are made by `finalizacao::TelaDe`
// (documents/TelasFinalizacao.h), one per payment form.
class TfFinalizaDocumento : public ui::FormBase, public AdaptadorFinalizacao {
    Q_OBJECT
public:
    // The caption of a discount or addition in each unit: "Desconto(R$)", "Desconto(%)".
    struct Rotulos {
        QString reais, porcentagem;
    };
    // One of two groups of lines with a discount of its own (a service order's products and
    // services): its total, its unit list and discount, its total after the discount.
    struct Lado {
        QString rotuloTotal;  // "Valor Total dos Produtos"
        const char* nomeTotal;
        QString rotuloUnidade;  // "Desconto em R$ ou em % nos Produtos"
        const char* nomeUnidade;
        const char* nomeRotulo;
        const char* nomeDesconto;
        Rotulos rotulos;
        QString rotuloLiquido;  // "Valor Total com Descontos dos Produtos"
        const char* nomeLiquido;
        QString acima100, acimaTotal;  // the range refusals
    };
    struct Totais {
        bool acrescimo = false;
        QString descontoMaior;    // a discount in reais above the total
        QString rotuloResultado;  // "Valor Total com Descontos"
        const char* nomeResultado = "edValorTotalComDescontos";
        // A discount in reais may reach the total plus the addition (else only the total).
        bool descontoAteAcrescimo = false;
        QString rotuloTotal = QStringLiteral("Valor Total");
        Rotulos rotulosDesconto = {QStringLiteral("Desconto(R$)"), QStringLiteral("Desconto(%)")};
        // Two groups of lines, each discounted on its own (the first through cbDescRP and
        // edDesconto); the total is their sum and the result the sum of their nets.
        std::optional<std::array<Lado, 2>> lados;
    };
    // What a form says when its payment writer did not commit.
    struct Falhas {
        QString sentenca;    // "Não foi possível finalizar a venda, tente novamente."
        bool causa = false;  // the error's own text follows the sentence
        // With `causa` and no sentence, the error's text alone: the action named before what the
        // program words itself (a lost server...), which does not name it.
        QString acao;
        bool recusa = false;  // a writer's refusal is shown in its own words
        // The logging category of the kind's area, where the cause is kept.
        const QLoggingCategory& (*area)() = lcVendas;
    };
    // What a kind's window says in one payment form, and where its layout differs: declared as
    // data beside the kind, read by the window and by the payment form's part in it.
    struct Palavras {
        Totais totais;
        Falhas falhas;
        LeiauteFormas leiaute;
        // The opening's refusals, after which the form closes itself: a document without lines,
        // one whose total is R$ 0,00.
        QString semItens, totalZero;
        // After the commit: the message and the receipt's question (none: no receipt).
        QString sucesso, comprovante;
        // A stored discount without its unit reads as a percentage (else in reais).
        bool porcentagemSemUnidade = false;
        // The result leaves out the advances already paid ("Valor Total a Pagar"), shown just
        // above it in the kind's advances field.
        bool abateAdiantado = false;
        // The configured maximum of each group's discount (the first, then a second group's),
        // checked as it is left and before the writer: whether it is limited and to what, read
        // at each check (none: no maximum), and the refusal.
        struct Maximo {
            std::function<std::pair<bool, db::Currency>()> limite;
            QString recusa;
        };
        std::array<Maximo, 2> maximos;
        // Cheques: the words (each empty one the shared words).
        PalavrasCheque cheque;
        // Instalments: the plan's words and the settings it starts from.
        BlocoPrazo::Tipo prazo;
        std::function<BlocoPrazo::Padroes()> padroesPrazo;
        // Deposit: the failure sentence (the error's text after it); the accounts as a plain list.
        QString falhaDeposito;
        bool contasSimples = false;
        // Card: its list heads the form; what is said when there is no card.
        bool cartaoPrimeiro = false;
        QString semCartao;
    };

    // An amount typed in an edit, to the cent: a field confirmed with Alt+C before it was left
    // may still hold 200,005, which the money rows would store as another amount.
    static db::Currency reais(const TEditZk* e);
    static QString textoMoeda(db::Currency v);  // "R$ 1.234,56"
    // The money edit of every finishing form; a read-only one is passed over by Tab.
    static TEditZk* campoMoeda(QWidget* dono, const char* nome, bool somenteLeitura = false);

    // False after a range refusal (the discount reset and focused, the result not recomputed).
    bool CalculaValorTotal();
    void cbDescRPChange();
    void cbAcreRPChange();
    virtual void edDescontoExit();
    // The payment form's Confirmar.
    void btnConfirmarClick();
    // Shows the form modally for the entry form's document.
    void abre(documento::Tela& documento);

    TEditZk* edValorTotal;
    TComboBoxZk* cbDescRP;
    TLabelZk* lbDesconto;
    TEditZk* edDesconto;
    TComboBoxZk* cbAcreRP = nullptr;  // only on kinds with an addition
    TLabelZk* lbAcrescimo = nullptr;
    TEditZk* edAcrescimo = nullptr;
    TEditZk* edValorTotalComDescontos;  // the result, named by the kind
    TBitBtnZk* btnConfirmar;
    TBitBtnZk* btnFechar;
    // With two groups of lines: each group's total and net, and the second group's discount.
    std::array<TEditZk*, 2> edTotalLado{}, edLiquidoLado{};
    TComboBoxZk* cbDescRP2 = nullptr;
    TLabelZk* lbDesconto2 = nullptr;
    TEditZk* edDesconto2 = nullptr;
    virtual void edDesconto2Exit();

    // ---- What the payment forms use.
    const finalizacao::FormaPagamento& linha() const override { return linha_; }
    const Palavras& palavras() const { return palavras_; }
    PalavrasCheque palavrasCheque() const;
    // The totals (none out of range), then `limites`.
    bool confere() override { return CalculaValorTotal() && limites(); }
    // Each group's configured maximum discount.
    bool limites() override;
    // A total of R$ 0,00 refused with `totalZero` (the form then closes itself).
    bool recusaSemValor() override;
    // What the entry form of the document gives, for every kind on one: whether it is only
    // looked at, its customer (none for a supplier) and name, its in-memory row, the code its
    // instalments carry, its booklet.
    bool consultando() const override;  // also a document invoiced while open
    qint64 idCliente() const override;
    QString nomeCliente() const override { return doc_ ? doc_->nomeCliente() : QString(); }
    db::DataSet* registro() override { return doc_ ? doc_->registro() : nullptr; }
    QString codigoPrazo() const override;
    void imprimeCarne(qint64 id) override;
    // With an invoice, the instalments count from its date (none after its refusal shown).
    std::optional<QDate> inicioPrazo() override;
    // The in-memory row as finished (the net amount, the discounts, the addition, the moment,
    // the invoice's columns, the status, the form), the log line, the message, the receipt
    // question, the form's further documents, `depoisDeConcluir`, close.
    void concluida(const std::function<void(db::DataSet&)>& proprio) override;
    // The cheque list and the instalment plan their forms made on this window.
    BlocoCheques* Cheques = nullptr;
    BlocoPrazo* Plano = nullptr;
    // The invoice of a kind that types one on the window (its date checked before any writer).
    BlocoFatura* Fatura = nullptr;
    // The last field Tab reaches above the fields a form adds (its blocks chain on from it).
    QWidget* ultimoCampo() const;
    // The payment form's fields and behaviour, made by the table's screen factory; once.
    void poeForma();
    template <class P>
    P& forma() const {
        return *qobject_cast<P*>(forma_);
    }
    // The payment writer, then `gravando`, through `grava`; then `concluida`. True once committed.
    bool conclui(const std::function<void(db::Connection&)>& escreve,
                 const std::function<void(db::DataSet&)>& proprio = {});
    Falhas falhas_;
    // A refusal told to the clerk and kept in the log with the form and the document.
    void recusou(const QString& texto);
    // What the result leaves out beyond the discounts: the advances, with `abateAdiantado`.
    db::Currency abatimento() const {
        return palavras_.abateAdiantado ? adiantado() : db::Currency();
    }
    // Advances already paid, which a down payment and its instalments or cheques complete.
    virtual db::Currency adiantado() const { return {}; }
    db::Currency total() const;
    finalizacao::Desconto desconto() const;
    finalizacao::Desconto acrescimo() const;  // R$ 0,00 without an addition
    // The fields of a form below the totals, each with its caption; before the buttons.
    QGridLayout* campos_;
    int linhaCampos_ = 0;
    void adicionaCampo(const QString& rotulo, QWidget* w);
    // A field just above the result, before any `adicionaCampo`.
    void adicionaAntesDoResultado(const QString& rotulo, QWidget* w);
    // The captioned fields laid out again in two columns side by side, the first half on the
    // left (a form that must leave room below them).
    void camposEmDuasColunas();
    // What the form shows above its buttons (scrolling when the screen is too small): the
    // fields, and whatever a form places around them.
    QVBoxLayout* corpo_;

protected:
    TfFinalizaDocumento(QWidget* parent, const finalizacao::FormaPagamento& forma,
                        const Palavras& palavras);
    documento::Tela& doc() const { return *doc_; }
    // What the kind does once finished: by default the entry form made ready for the next.
    virtual void depoisDeConcluir() { doc_->preparaNovo(); }
    // A kind with one group of lines: their total (none: no line) shown; a document being
    // finished editable, refused without lines or with a total of R$ 0,00 (the form then closes
    // itself: false); the stored discounts shown; a consulted one read-only, Fechar focused.
    bool mostraTotais(std::optional<db::Currency> linhas);
    // The stored discounts and addition of the in-memory row shown.
    void mostraGuardados();
    // The caption of a document being finished or, when `consulta`, of a stored one.
    void intitula(bool consulta);

    // Confirmar and Fechar close the Tab order, after every field the form and its blocks added.
    void showEvent(QShowEvent* e) override;

    // The one road of every payment form's writer: `escreve` in its own transaction,
    // committed: true. Otherwise false after the rollback, the cause logged and the clerk told
    // as `falhas_` says; the form stays open. A document another workstation changed meanwhile
    // is told in the engine's words, whatever `falhas_` says, and shown as it is now
    // (`mostraAtual`), so the next Confirmar writes the amounts the clerk sees.
    bool grava(const std::function<void(db::Connection&)>& escreve);
    // After a document changed meanwhile was told: its amounts read again, the discounts typed
    // kept. A payment form with amounts of its own works them out again after the kind's.
    virtual void mostraAtual() {}
    // After a kind's receipt question, with the document's id: a payment form's further
    // documents.
    void aposComprovante(qint64 id);
    // Each showing: the payment form's.
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The totals as a new showing starts them: R$ 0,00, both kinds on reais.
    void reinicia();
    // With two groups of lines: a group's total as shown and its discount (0: the first).
    db::Currency totalLado(int lado) const;
    finalizacao::Desconto descontoLado(int lado) const;
    finalizacao::Segundo segundo() const;  // the second group, for the payment writers
    // A stored discount or addition shown in its kind: the combo, the caption, the number.
    void mostraDesconto(const QString& unidade, db::Currency valor);
    void mostraDesconto(int lado, const QString& unidade, db::Currency valor);
    void mostraAcrescimo(const QString& unidade, db::Currency valor);
    // The configured maximum of a group's discount (0: the first): above it, its refusal is
    // shown, the discount reset and focused, the result recomputed, and false.
    bool checaMaximo(int lado);
    // The totals block editable (an invoice being made) or only shown.
    void totaisEditaveis(bool sim);

private:
    const finalizacao::FormaPagamento linha_;
    const Palavras palavras_;
    documento::Tela* doc_ = nullptr;
    FormaNaTela* forma_ = nullptr;
    void falhou(const std::exception& e);  // logged, then worded as `falhas_` says
    TLabelZk* rotuloResultado_ = nullptr;
    int linhaResultado_ = 0;
    void trocaUnidade(TComboBoxZk* combo, TLabelZk* rotulo, TEditZk* e, const Rotulos& nomes,
                      bool porcentagem);
    // The range of one discount against the amount it applies to; false after its refusal.
    bool confereFaixa(TEditZk* e, const finalizacao::Desconto& d, db::Currency limite,
                      const QString& acima100, const QString& acimaTotal);
    struct Campos {
        TComboBoxZk* combo;
        TLabelZk* rotulo;
        TEditZk* edit;
    };
    Campos camposDesconto(int lado) const;
};

// What a payment form adds to a kind's finishing window: its fields, made on the window as the
// form is put in it, and what it does on Confirmar and each time the window is shown. It reads
// and writes through the kind's members on `tela`, and owns nothing the window does not.
class FormaNaTela : public QObject {
    Q_OBJECT
public:
    explicit FormaNaTela(TfFinalizaDocumento& tela) : QObject(&tela), tela(tela) {}
    virtual void confirma() = 0;
    // Each showing of the window; by default the document shown.
    virtual void mostra() { tela.mostra(); }
    // After the document was read again (another workstation changed it): its own amounts.
    virtual void atualiza() {}
    // After the kind's receipt question: further documents.
    virtual void aposComprovante(qint64 id) { Q_UNUSED(id); }
    // A key or the wheel the form takes from the window; true when taken.
    virtual bool filtra(QObject* watched, QEvent* e) {
        Q_UNUSED(watched);
        Q_UNUSED(e);
        return false;
    }

protected:
    TfFinalizaDocumento& tela;
};
