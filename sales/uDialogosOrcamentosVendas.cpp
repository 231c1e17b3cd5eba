/*
 * Dialogs and commands that act on one sales quote from its entry form: discount, payment terms,
 * changing a product line, adding kits and turning the quote into a sale. The discount dialog is a
 * class of its own with its calculation and checks, while the others configure general dialogs
 * with texts and callbacks bound to the form. Dialogs are kept in static QPointers and built again
 * once their parent form has destroyed them. The discount and the conversion check the quote's
 * situation first, write inside db::transact and then copy the result to the form's dataset
 * through espelha. Where a quote turns out to be no longer open, the list is refreshed and the
 * entry form closes.
 */
#include "sales/uDialogosOrcamentosVendas.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "documents/AlteraLinha.h"
#include "documents/DescontoDigitado.h"
#include "kits/uKits.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"
#include "sales/DataModuleOrcamentosVendas.h"
#include "sales/uDadosOrcamentosVendas.h"

using db::Currency;

using dialogo::botao;
using dialogo::campo;
using dialogo::janela;
using dialogo::linhaBotoes;

namespace {

const QString kNaoAbertoDesconto = QStringLiteral(
    "Não é incluir possível incluir ou alterar os descontos, o orçamento de venda "
    "não está em aberto.");

// A quote found no longer open behind a dialog: the entry form closes once the dialog has.
void fechaOrcamento(TfDadosOrcamentosVendas& f) {
    // The list hook may be unset, so it is tested first. No message is given here: callers tell
    // the clerk before they come to this point.
    if (TfDadosOrcamentosVendas::ganchos().filtrarLista)
        TfDadosOrcamentosVendas::ganchos().filtrarLista();
    f.close();
}

}  // namespace

// The form is both the parent and a reference fixed for the dialog's whole life. Just
// IdOrcamentoVenda changes between openings, and it has to be set before the dialog is shown.
TfDescontosOrcamentosVendas::TfDescontosOrcamentosVendas(TfDadosOrcamentosVendas& orcamento)
    : ui::FormBase(&orcamento), orcamento_(orcamento) {
    setObjectName(QStringLiteral("fDescontosOrcamentosVendas"));
    setWindowTitle(QStringLiteral("Descontos"));
    cbDescRP = dialogo::tipoDesconto(this, "cbDescRP");
    lbDesconto = new TLabelZk(QStringLiteral("Desconto(R$)"), this);
    lbDesconto->setObjectName(QStringLiteral("lbDesconto"));
    edDesconto = campo(this, "edDesconto", false);
    edDesconto->setNumero(true);
    edDesconto->setCasaDecimal(2);
    lbDesconto->setBuddy(edDesconto);  // names the field in its refusals
    edValorTotal = campo(this, "edValorTotal", true);
    edValorTotalComDesconto = campo(this, "edValorTotalComDesconto", true);
    btnConfirmar = botao(this, "btnConfirmar", QStringLiteral("Confirmar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* g = new QGridLayout;
    g->addWidget(new TLabelZk(QStringLiteral("Tipo de Desconto"), this), 0, 0);
    g->addWidget(cbDescRP, 1, 0);
    g->addWidget(lbDesconto, 0, 1);
    g->addWidget(edDesconto, 1, 1);
    g->addWidget(new TLabelZk(QStringLiteral("Valor Total sem Desconto"), this), 2, 0);
    g->addWidget(edValorTotal, 3, 0);
    g->addWidget(new TLabelZk(QStringLiteral("Valor Total com Desconto"), this), 2, 1);
    g->addWidget(edValorTotalComDesconto, 3, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(linhaBotoes({btnConfirmar, btnFechar}));
    resize(420, sizeHint().height());
    // The activated signal comes from the clerk's choice, not from setCurrentIndex. That is why
    // formShow, which sets the index in code, updates the field and the total itself.
    connect(cbDescRP, qOverload<int>(&QComboBox::activated), this, [this] { cbDescRPExit(); });
    // The total is worked out first and the limit checked after it. If the limit refuses the
    // discount, the check sets it to zero and works out the total again.
    connect(edDesconto, &TEditZk::exited, this, [this] {
        CalculaTotal();
        ChecaDescontoMaximo();
    });
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfDescontosOrcamentosVendas::mostraDesconto(const QString& numero) {
    dialogo::mostraDesconto(cbDescRP, lbDesconto, QStringLiteral("Desconto(R$)"),
                            QStringLiteral("Desconto(%)"), edDesconto, numero);
}

// Loads the quote's total and its saved discount at each showing, so figures typed earlier and not
// confirmed don't come back.
void TfDescontosOrcamentosVendas::formShow() {
    const Currency total = TDmOrcamentosVendas::ValorTotalOrcamentoSemDesconto(IdOrcamentoVenda);
    edValorTotal->setText(dialogo::formataMoeda(total));
    db::Query q(
        QStringLiteral("SELECT descrp, desconto FROM orcamentos_vendas WHERE "
                       "id_orcamento_venda = :id_orcamento_venda"));
    q.bind(QStringLiteral("id_orcamento_venda"), IdOrcamentoVenda);
    q.exec();
    // These defaults hold when the query finds no row: a discount in R$ of zero. A null type in
    // the row keeps the "R" as well.
    QString letra = QStringLiteral("R");
    Currency valor;
    if (q.next()) {
        if (!q.value(0).isNull()) letra = q.value(0).toString().trimmed();
        valor = q.value(1).toCurrency();
    }
    q.close();
    // Index 1, the percentage, needs both a type other than "R" and a value that isn't zero. Such
    // a type with 10 selects the percentage; the same type with 0 goes back to R$.
    cbDescRP->setCurrentIndex(letra != QLatin1String("R") && valor != Currency() ? 1 : 0);
    // Has to follow the choice of the index, because the combo is handed on to decide how the
    // discount is shown. The total comes after both, as it is worked out from the combo and the
    // field.
    mostraDesconto(zk::somenteNumero(dialogo::formataNumero(valor)));
    CalculaTotal();
    cbDescRP->setFocus();
}

// Changing the type keeps the number and gives it another meaning. With a total of 200 and 10
// typed, R$ gives 190 and % gives 180. The limit isn't checked here but when the field is left or
// the discount confirmed.
void TfDescontosOrcamentosVendas::cbDescRPExit() {
    mostraDesconto(zk::somenteNumero(edDesconto->text()));
    CalculaTotal();
}

// Works from the texts on screen, not from the database, so edValorTotal must be filled before the
// first call. The discount is turned into reais before it is subtracted, whichever type is chosen.
void TfDescontosOrcamentosVendas::CalculaTotal() {
    const Currency total = core::ConverteTextoMoeda(edValorTotal->text());
    const Currency desconto = dialogo::descontoEmReais(cbDescRP, edDesconto, total);
    edValorTotalComDesconto->setText(dialogo::formataMoeda(total - desconto));
}

// True means the discount may stand, which is also the answer when the quote settings set no
// limit. On a refusal the clerk is told, the discount is zeroed and the total shown again, so the
// screen doesn't keep a refused value.
bool TfDescontosOrcamentosVendas::ChecaDescontoMaximo() {
    const ConfiguracoesOrcamentosVendas& cfg = orcamento_.configuracoes();
    if (!cfg.limitarDesconto) return true;
    // The leading :: is needed: without it the name would mean this method, which takes no
    // arguments and hides the free function that compares the discount with the limit.
    const auto recusa = ::ChecaDescontoMaximo(
        dialogo::letraDesconto(cbDescRP), core::ConverteTextoMoeda(edDesconto->text()),
        core::ConverteTextoMoeda(edValorTotal->text()), cfg.descontoMaximo);
    if (!recusa) return true;
    ExibeMensagem(*recusa);
    dialogo::zeraDesconto(cbDescRP, edDesconto);
    CalculaTotal();
    return false;
}

void TfDescontosOrcamentosVendas::btnConfirmarClick() {
    const QString situacao = TDmOrcamentosVendas::RetornaSituacao(IdOrcamentoVenda);
    // An empty situation is let through here, unlike in TransformaOrcamento, where anything other
    // than "A" stops the work. Here a situation has to be present and different from "A" to
    // refuse.
    if (!situacao.isEmpty() && situacao != QLatin1String("A")) {
        ExibeMensagem(kNaoAbertoDesconto);
        // The dialog closes before the entry form that is its parent.
        close();
        fechaOrcamento(orcamento_);
        return;
    }
    // Needed again although leaving the field checks it too, since the type may have been changed
    // afterwards: 10 accepted as R$ may be above the limit as 10%. After a refusal nothing is
    // saved and the dialog stays open with a zero discount.
    if (!ChecaDescontoMaximo()) return;
    const QString falha = QStringLiteral(
        "Não foi possível alterar o desconto do orçamento de venda, mensagem de erro: ");
    try {
        db::transact(db::Connection::instance(), [&] {
            // The type, the number as typed and the log text go together into one transaction. The
            // number isn't turned into reais: with the percentage chosen, 10 is handed over as 10
            // along with its letter.
            TDmOrcamentosVendas::GravaDesconto(IdOrcamentoVenda, dialogo::letraDesconto(cbDescRP),
                                               core::ConverteTextoMoeda(edDesconto->text()),
                                               QStringLiteral("Desconto do orçamento de venda:") +
                                                   orcamento_.edCodigo->text().trimmed() +
                                                   QStringLiteral(" alterado."));
        });
    } catch (const core::Recusa& e) {
        // Cancelled or converted by another workstation since the check above.
        ExibeMensagem(e.texto());
        close();
        fechaOrcamento(orcamento_);
        return;
    } catch (const std::exception& e) {
        core::ExibeFalha(lcVendas(), core::Onde(this), falha, e);
        // Any other failure leaves the dialog open with the discount still typed, so confirming
        // can be tried again.
        return;
    }
    // The total is asked for again after the save instead of being taken from the dialog's field.
    // The dataset behind the form gets it first, then the form refreshes its own totals.
    const Currency total = TDmOrcamentosVendas::ValorTotalOrcamento(IdOrcamentoVenda);
    orcamento_.espelha([&](db::DataSet& ds) { ds.setValue(QStringLiteral("TOTAL"), total); });
    orcamento_.AtualizaTotalProdutos();
    close();
}

void AbreDescontosOrcamento(TfDadosOrcamentosVendas& f) {
    static QPointer<TfDescontosOrcamentosVendas> d;
    // A quote still being typed must be saved before a discount can be stored against it. An id of
    // 0 afterwards means there is no saved quote, so the dialog isn't opened.
    f.GravarNovoOrcamentoVenda();
    if (f.IDOrcamentoVenda == 0) return;
    // The local name hides the dialogo namespace for the rest of this function.
    auto& dialogo = janela(d, f);
    dialogo.IdOrcamentoVenda = f.IDOrcamentoVenda;
    dialogo.showModal();
}

void AbreCondicoesPagamentoOrcamento(TfDadosOrcamentosVendas& f) {
    static QPointer<TfCondicoesPagamento> d;
    if (!d) {
        // The callbacks hold a reference to f and ask for the id and the viewing state when they
        // are called, not when the dialog is built. A quote that gets its id later is therefore
        // still found. As f is also the parent, the dialog goes when the form does.
        d = new TfCondicoesPagamento(
            {.nomeObjeto = QStringLiteral("fCondicoesPagamentoOrcVenda"),
             .titulo = QStringLiteral("Condições de Pagamento."),
             .gravaNovo = [&f] { f.GravarNovoOrcamentoVenda(); },
             .id = [&f] { return f.IDOrcamentoVenda; },
             .consultando = [&f] { return f.consultando(); },
             .le = TDmOrcamentosVendas::RetornarCondicoesPagamento,
             .situacao = TDmOrcamentosVendas::RetornaSituacao,
             .naoAberto =
                 QStringLiteral("Não é possível alterar as condições de pagamento, o orçcamento de "
                                "venda não está em aberto."),
             .aoNaoAberto =
                 [&f](TfCondicoesPagamento& dialogo) {
                     // Same order as in the discount dialog: the child window first, then the
                     // entry form under it.
                     dialogo.close();
                     fechaOrcamento(f);
                 },
             .grava =
                 [&f](qint64 id, const QString& texto) {
                     TDmOrcamentosVendas::GravarCondicoesPagamento(
                         id, texto,
                         QStringLiteral("Condições de pagamento do orçamento de venda:") +
                             f.edCodigo->text().trimmed() + QStringLiteral(" alteradas"));
                 },
             .naoGravou = QStringLiteral(
                 "Não foi possível gravar as condições de pagamento do orçamento de venda.")},
            &f);
        // Adds the window flag to those already there. Changing the flags hides a widget that is
        // visible, so it is done once, before the first showing.
        d->setWindowFlags(d->windowFlags() | Qt::Window);
    }
    d->showModal();
}

void AbreAlteraProdutoOrcamento(TfDadosOrcamentosVendas& f) {
    static QPointer<TfAlteraLinha> d;
    if (!d) {
        // Whether the price may be changed is a callback, so the form's settings count as they are
        // when the dialog asks and not as they were when it was built. The save callback needs
        // nothing from f, because the ids and the log text come in as arguments.
        d = new TfAlteraLinha(
            {.nomeObjeto = QStringLiteral("fAlteraProdutoOrcamentoVenda"),
             .naoAberto = QStringLiteral("Não é possível alterar o item do orçamento de venda, o "
                                         "orçcamento de venda não está em aberto."),
             .log = QStringLiteral(
                 "Produto alterado no orçamento de venda:%1, produto:%2/%3, quant.:%4"),
             .alteraPreco = [&f] { return f.configuracoes().alterarPreco; },
             .grava =
                 [](qint64 id, qint64 idLinha, qint64 idProduto, Currency quantidade,
                    Currency valorUnitario, const QString& log) {
                     TDmOrcamentosVendas::AlteraProduto(id, idLinha, idProduto, quantidade,
                                                        valorUnitario, log);
                 }},
            &f);
        d->setWindowTitle(QStringLiteral("Alteração"));
        d->setWindowFlags(d->windowFlags() | Qt::Window);
    }
    // Showing the dialog is left to the shared function, which also gets the message about
    // choosing an item.
    AbreAlteraLinha(f, *d, QStringLiteral("Selecione o item da venda que deseja alterar."));
}

void AbreKitsOrcamento(TfDadosOrcamentosVendas& f) {
    static QPointer<TfKitsVenda> d;
    if (!d) {
        // The same kit dialog as for consignments, with the quote's texts and actions. Here
        // confereEstoque answers false whatever the settings say, and IncluiKit accordingly takes
        // no argument about stock.
        d = new TfKitsVenda(
            {.nomeObjeto = QStringLiteral("fKitsOrcamentoVenda"),
             .titulo = QStringLiteral("Inclusão de Kits no Orçamento de Venda"),
             .botao = QStringLiteral("Incluir Kit no Orçamento"),
             .contexto = QStringLiteral("OrcamentosVendas"),
             .emQue = QStringLiteral("orçamentos de vendas"),
             .onde = QStringLiteral("no orçamento"),
             .naoAberta = TDmOrcamentosVendas::Documento().naoAbertoLinha,
             .naoIncluido = QStringLiteral("Não foi possível incluir o produto no orçamento."),
             .falha = QStringLiteral(
                 "Não foi possível incluir o kit no orçamento de venda, tente novamente caso o "
                 "problema persista entre em contato com o suporte técnico, mensagem de erro:"),
             .log = QStringLiteral("Kit incluído no orçamento de venda:%1, kit:%2/%3, quant.:%4"),
             .confereEstoque = [] { return false; },
             .documento =
                 [&f] {
                     // The quote is saved before its id is read, since a new one has no id for the
                     // kit's lines until then.
                     f.GravarNovoOrcamentoVenda();
                     return f.IDOrcamentoVenda;
                 },
             .codigo = [&f] { return f.edCodigo->text(); },
             .inclui =
                 [](qint64 id, qint64 idKit, qint64 kits, const QString& log) {
                     TDmOrcamentosVendas::IncluiKit(id, idKit, kits, log);
                 },
             .aposIncluir =
                 [&f] {
                     f.AtualizaGridProdutosOrcamentosVendas();
                     // Must come after the reload, which would otherwise decide the current row.
                     // The last line is then the current one.
                     DmOrcamentosVendas().CdsProdutosOrcamentosVendas->last();
                 },
             .dados = &f},
            &f);
        d->setWindowFlags(d->windowFlags() | Qt::Window);
    }
    d->showModal();
}

// Turns the quote into a sale once the permission and the situation allow it. A quote that isn't
// open closes the form; a refusal or failure during the conversion keeps it open.
void TransformaOrcamento(TfDadosOrcamentosVendas& f) {
    if (!TemPermissao(QStringLiteral("03.14.30"), true)) return;
    if (TDmOrcamentosVendas::RetornaSituacao(f.IDOrcamentoVenda) != QLatin1String("A")) {
        ExibeMensagem(
            QStringLiteral("Não é possível transformar o orçamento em venda, o "
                           "orçamento de venda não está em aberto."));
        fechaOrcamento(f);
        return;
    }
    const QString falha =
        QStringLiteral("Não foi possível transformar o orçamento em venda.Mensagem:");
    // Lives outside the lambda because the sale's id and code are used after the transaction has
    // ended.
    vendas::VendaGerada venda;
    try {
        db::transact(db::Connection::instance(), [&] {
            // The setting about the observation is read from the form at this moment and handed
            // on, so the conversion itself doesn't depend on the form.
            venda = TDmOrcamentosVendas::Transforma(f.IDOrcamentoVenda,
                                                    f.configuracoes().gravarObservacaoVenda);
        });
    } catch (const core::Recusa& e) {
        // Told once the transaction is gone: nothing waits on its locks while the clerk reads.
        core::ExibeRecusa(
            lcVendas(),
            core::Onde(&f, QStringLiteral("orçamento %1").arg(f.edCodigo->text().trimmed())),
            e.texto());
        // The clerk gets this general sentence in addition to the refusal's own text, which goes
        // to ExibeRecusa together with the number of the quote.
        ExibeMensagem(
            core::Frases({falha, QStringLiteral("Não foi possível gravar os produtos na venda.")}));
        return;
    } catch (const std::exception& e) {
        core::ExibeFalha(lcVendas(), core::Onde(&f), falha, e);
        return;
    }
    // Done after the transaction, so the dataset shows the quote as converted just when the sale
    // exists. The field is named SITUACAOEXTENSO here, without the second underscore of the
    // consignments' field, and the name has to match the dataset.
    f.espelha([&](db::DataSet& ds) {
        ds.setValue(QStringLiteral("SITUACAO"), QStringLiteral("T"));
        ds.setValue(QStringLiteral("SITUACAOEXTENSO"), QStringLiteral("Transf.Venda"));
        ds.setValue(QStringLiteral("ID_VENDA"), venda.id);
    });
    ExibeMensagem(
        QStringLiteral("Orçamento transformado em venda com sucesso, o código da venda gerada é:") +
        QString::number(venda.codigo));
    // A converted quote is no longer open for changes, so the form closes once the clerk has seen
    // the code of the sale.
    f.close();
}
