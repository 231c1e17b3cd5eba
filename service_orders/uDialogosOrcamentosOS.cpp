/*
 * Edits the two discounts of a service order quote and opens the quote's line, kit, discount and
 * payment terms dialogs for its entry form. The discounts form runs the same code for products and
 * services, with lado() supplying the controls, limit and wording of one side. formShow loads
 * totals and stored discounts, CalculaTotal refreshes the figures after an edit, and
 * btnConfirmarClick checks both sides, writes them in one transaction, mirrors them in the list
 * and has the entry form redo its totals. IdOrcamentoOS must be set before the form is shown,
 * since the queries depend on it.
 */
#include "service_orders/uDialogosOrcamentosOS.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Funcoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Recusa.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "core/controls/LabelZk.h"
#include "documents/DescontoDigitado.h"
#include "documents/Descontos.h"
#include "kits/uKits.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Teclas.h"
#include "service_orders/DataModuleOrcamentosOS.h"
#include "service_orders/uDadosOrcamentosOS.h"
#include "service_orders/uProdutosOrcamentoOS.h"
#include "service_orders/uServicosOrcamentoOS.h"

using db::Currency;

using dialogo::botao;
using dialogo::campo;
using dialogo::janela;
using dialogo::linhaBotoes;

// One side of the discounts: its controls, its total, its limit and its words.
struct TfDescontosOrcamentosOS::Lado {
    // Index 0 is an amount in R$, index 1 a percentage; formShow relies on this order.
    TComboBoxZk* tipo;
    TLabelZk* rotulo;
    TEditZk *desconto, *total, *comDesconto;
    // The limit and its maximum are copied from the settings on each lado() call, so a Lado is a
    // snapshot to use at once, not to keep.
    bool limitar;
    Currency maximo;
    // These three are UTF-8 literals with accents and must go through QString::fromUtf8 before
    // they are shown.
    const char* nome;  // "Produtos"
    const char* excede;
    // Replaces `excede` when an amount in R$ is refused because the side's total is zero, where
    // "above the maximum" would explain nothing.
    const char* semValor;
};

TfDescontosOrcamentosOS::TfDescontosOrcamentosOS(TfDadosOrcamentosOS& orcamento)
    : ui::FormBase(&orcamento), orcamento_(orcamento) {
    setObjectName(QStringLiteral("fDescontosOrcamentosOS"));
    setWindowTitle(QStringLiteral("Descontos"));
    cbDescRPP = dialogo::tipoDesconto(this, "cbDescRPP");
    cbDescRPS = dialogo::tipoDesconto(this, "cbDescRPS");
    lbDescontoP = new TLabelZk(QStringLiteral("Desconto nos Produtos em R$"), this);
    lbDescontoP->setObjectName(QStringLiteral("lbDescontoP"));
    lbDescontoS = new TLabelZk(QStringLiteral("Desconto nos Serviços em R$"), this);
    lbDescontoS->setObjectName(QStringLiteral("lbDescontoS"));
    edTotal = campo(this, "edTotal", true);
    edTotalProdutos = campo(this, "edTotalProdutos", true);
    edDescontoP = campo(this, "edDescontoP", false);
    edTotalProdutosComDesconto = campo(this, "edTotalProdutosComDesconto", true);
    edTotalServicos = campo(this, "edTotalServicos", true);
    edDescontoS = campo(this, "edDescontoS", false);
    edTotalServicosComDesconto = campo(this, "edTotalServicosComDesconto", true);
    edTotalComDescontos = campo(this, "edTotalComDescontos", true);
    // Of the eight fields only these two are typed in; the others show computed figures.
    for (TEditZk* e : {edDescontoP, edDescontoS}) {
        e->setNumero(true);
        e->setCasaDecimal(2);
    }
    btnConfirmar = botao(this, "btnConfirmar", QStringLiteral("Confirmar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    ui::teclaEsc(*btnFechar);
    auto* g = new QGridLayout;
    // The label goes in the given row and its control in the row below, so each band takes two
    // grid rows and the calls step through 0, 2, 4 and 6.
    auto poe = [this, g](int linha, int coluna, QWidget* rotulo, QWidget* w) {
        g->addWidget(rotulo, linha, coluna);
        g->addWidget(w, linha + 1, coluna);
    };
    auto texto = [this](const char* t) { return new TLabelZk(QString::fromUtf8(t), this); };
    poe(0, 0, texto("Valor Total dos Produtos e Serviços"), edTotal);
    poe(2, 0, texto("Desconto em R$ ou em % nos Produtos"), cbDescRPP);
    poe(2, 1, texto("Valor Total dos Produtos"), edTotalProdutos);
    lbDescontoP->setBuddy(edDescontoP);  // names the fields in their refusals
    lbDescontoS->setBuddy(edDescontoS);
    poe(2, 2, lbDescontoP, edDescontoP);
    poe(2, 3, texto("Valor Total dos Produtos com Desconto"), edTotalProdutosComDesconto);
    poe(4, 0, texto("Desconto em R$ ou em % nos Serviços"), cbDescRPS);
    poe(4, 1, texto("Valor Total dos Serviços"), edTotalServicos);
    poe(4, 2, lbDescontoS, edDescontoS);
    poe(4, 3, texto("Valor Total dos Serviços com Desconto"), edTotalServicosComDesconto);
    poe(6, 3, texto("Valor Total com Descontos"), edTotalComDescontos);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(linhaBotoes({btnConfirmar, btnFechar}));
    QWidget* ordem[] = {cbDescRPP, edDescontoP, cbDescRPS, edDescontoS, btnConfirmar, btnFechar};
    for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
    resize(860, sizeHint().height());
    // This must follow the creation of the controls, because lado() hands out their pointers. The
    // handlers capture just the side's flag and call lado() again, so a limit changed in the
    // settings meanwhile is the one applied.
    for (bool servicos : {false, true}) {
        const Lado l = lado(servicos);
        // `activated` fires on the user's choice and not on setCurrentIndex, so loading the stored
        // kind in formShow does not run this handler.
        connect(l.tipo, qOverload<int>(&QComboBox::activated), this, [this, servicos] {
            const Lado l = lado(servicos);
            // The number typed is kept and only its kind changes, without conversion: "R$ 12,50"
            // turns into "12,50 %", which is worth a different amount, so the totals are redone
            // next.
            mostraDesconto(l, zk::somenteNumero(l.desconto->text()));
            CalculaTotal();
        });
        // The totals come first so that they show what was typed. The range is checked only when
        // the maximum accepted the discount, so one exit gives at most one message.
        connect(l.desconto, &TEditZk::exited, this, [this, servicos] {
            CalculaTotal();
            if (checaMaximo(lado(servicos))) checaFaixa(lado(servicos));
        });
    }
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

// The two sides differ here and nowhere else in the checks: a new per-side rule belongs in Lado,
// with a value in both returns, in the order the fields are declared.
TfDescontosOrcamentosOS::Lado TfDescontosOrcamentosOS::lado(bool servicos) const {
    const ConfiguracoesOrcamentosOS& cfg = orcamento_.configuracoes();
    if (servicos)
        return {cbDescRPS,
                lbDescontoS,
                edDescontoS,
                edTotalServicos,
                edTotalServicosComDesconto,
                cfg.limitarDescontoS,
                cfg.descontoMaximoS,
                "Serviços",
                "Desconto nos serviços maior que o desconto máximo permitido.",
                "Os serviços do orçamento não têm valor, não é possível dar um desconto em reais "
                "nos serviços com o desconto limitado."};
    return {cbDescRPP,
            lbDescontoP,
            edDescontoP,
            edTotalProdutos,
            edTotalProdutosComDesconto,
            cfg.limitarDescontoP,
            cfg.descontoMaximoP,
            "Produtos",
            "Desconto nos produtos maior que o desconto máximo permitido.",
            "Os produtos do orçamento não têm valor, não é possível dar um desconto em reais nos "
            "produtos com o desconto limitado."};
}

// The caption, the input's kind and its text follow the combo: "12,50 %" or "R$ 12,50".
void TfDescontosOrcamentosOS::mostraDesconto(const Lado& l, const QString& numero) {
    const QString rotulo = QStringLiteral("Desconto nos ") + QString::fromUtf8(l.nome);
    dialogo::mostraDesconto(l.tipo, l.rotulo, rotulo + QStringLiteral(" em R$"),
                            rotulo + QStringLiteral(" em %"), l.desconto, numero);
}

// Runs on each showing and reads everything again, so figures left from an earlier opening of the
// same form are replaced.
void TfDescontosOrcamentosOS::formShow() {
    const Currency p = TdmOrcamentosOS::TotalProdutos(IdOrcamentoOS);
    const Currency s = TdmOrcamentosOS::TotalServicos(IdOrcamentoOS);
    edTotal->setText(dialogo::formataMoeda(p + s));
    edTotalProdutos->setText(dialogo::formataMoeda(p));
    edTotalServicos->setText(dialogo::formataMoeda(s));
    db::Query q(
        QStringLiteral("SELECT descrpp, descontop, descrps, descontos FROM "
                       "orcamentos_ordens_servicos WHERE id_orcamento_ordem_servicos = "
                       ":id_orcamento_ordem_servicos"));
    q.bind(QStringLiteral("id_orcamento_ordem_servicos"), IdOrcamentoOS);
    q.exec();
    const bool achou = q.next();
    // The query's columns come in pairs of kind and value, so side 0 reads columns 0 and 1 and
    // side 1 reads columns 2 and 3. With no row, both sides fall back to R$ and zero.
    for (int i = 0; i < 2; ++i) {
        const Lado l = lado(i == 1);
        const QString letra = achou ? q.value(i * 2).toString().trimmed() : QString();
        const Currency valor = achou ? q.value(i * 2 + 1).toCurrency() : Currency();
        // A blank kind counts as R$, so a quote saved without one opens as an amount; any other
        // letter than "R" is taken as a percentage.
        const bool porcentagem = !letra.isEmpty() && letra != QLatin1String("R");
        l.tipo->setCurrentIndex(porcentagem ? 1 : 0);
        // The captions keep their text until a combo is left.
        const QString rotulo = l.rotulo->text();
        mostraDesconto(l, zk::somenteNumero(dialogo::formataNumero(valor)));
        l.rotulo->setText(rotulo);
    }
    q.close();
    CalculaTotal();
    cbDescRPP->setFocus();
}

// The grand total is taken from the field filled by formShow, while each side's total is fetched
// again. With products of 200,00 at 10 % and services of 100,00 less R$ 15,00, dp is 20,00 and ds
// 15,00, so the fields show 180,00, 85,00 and 300,00 - 20,00 - 15,00 = 265,00.
void TfDescontosOrcamentosOS::CalculaTotal() {
    const Currency t = core::ConverteTextoMoeda(edTotal->text());
    const Currency p = TdmOrcamentosOS::TotalProdutos(IdOrcamentoOS);
    const Currency s = TdmOrcamentosOS::TotalServicos(IdOrcamentoOS);
    const Currency dp = dialogo::descontoEmReais(cbDescRPP, edDescontoP, p),
                   ds = dialogo::descontoEmReais(cbDescRPS, edDescontoS, s);
    edTotalProdutosComDesconto->setText(dialogo::formataMoeda(p - dp));
    edTotalServicosComDesconto->setText(dialogo::formataMoeda(s - ds));
    edTotalComDescontos->setText(dialogo::formataMoeda(t - dp - ds));
}

bool TfDescontosOrcamentosOS::ChecaDescontoMaximoProdutos() {
    return checaMaximo(lado(false));
}

bool TfDescontosOrcamentosOS::ChecaDescontoMaximoServicos() {
    return checaMaximo(lado(true));
}

// Packs the kind, the number as typed and the side's total on screen, the base both checks measure
// the discount against. The number is not turned into reais here; the kind's letter says how to
// read it.
descontos::Desconto TfDescontosOrcamentosOS::desconto(const Lado& l) const {
    return {dialogo::letraDesconto(l.tipo), core::ConverteTextoMoeda(l.desconto->text()),
            core::ConverteTextoMoeda(l.total->text())};
}

// No discount takes its side below zero, limit or not.
bool TfDescontosOrcamentosOS::checaFaixa(const Lado& l) {
    // An empty text means the discount is accepted. Comparing the combo tells which side is being
    // checked, as Lado has no flag for it.
    const QString recusa =
        descontos::ForaDaFaixa(desconto(l), descontos::FaixaLado(l.tipo == cbDescRPS));
    if (recusa.isEmpty()) return true;
    ExibeMensagem(recusa);
    // A refused discount is reset to zero and the totals redone, so the screen does not go on
    // showing a result that was turned down. The user has to type the discount again.
    dialogo::zeraDesconto(l.tipo, l.desconto);
    CalculaTotal();
    return false;
}

// An amount off a side worth nothing has no percentage: only zero passes under a limit.
bool TfDescontosOrcamentosOS::checaMaximo(const Lado& l) {
    if (!l.limitar) return true;
    const bool porcentagem = dialogo::porcentagem(l.tipo);
    const descontos::Desconto d = desconto(l);
    if (descontos::DentroDoMaximo(d, l.maximo)) return true;
    // The message depends on the kind: R$ 5,00 off a side totalling 0,00 gets `semValor`, while 5
    // % on the same side, if over the maximum, gets `excede`.
    const bool semValor = !porcentagem && d.base.isZero();
    ExibeMensagem(QString::fromUtf8(semValor ? l.semValor : l.excede));
    dialogo::zeraDesconto(l.tipo, l.desconto);
    CalculaTotal();
    return false;
}

// Each step depends on the one before: the quote must still be open, both sides must pass, and the
// write must succeed before the list's row and the totals are touched. The form closes by itself
// only at the end.
void TfDescontosOrcamentosOS::btnConfirmarClick() {
    // "A" is the open state. It is asked again here because the quote may have changed since the
    // form was opened.
    if (TdmOrcamentosOS::RetornaSituacao(IdOrcamentoOS) != QLatin1String("A")) {
        ExibeMensagem(
            QStringLiteral("O orçamento de ordem de serviços não está em aberto, não é possível "
                           "gravar os descontos de um orçamento de ordem de serviços que não está "
                           "em aberto."));
        orcamento_.fechaSeNaoAberto(*this);
        return;
    }
    // The checks of the exit handlers are repeated so that the write does not depend on those
    // having run. The chain stops at the first refusal, so one message is shown, and the form
    // stays open with that side's discount at zero.
    if (!ChecaDescontoMaximoProdutos() || !ChecaDescontoMaximoServicos() ||
        !checaFaixa(lado(false)) || !checaFaixa(lado(true)))
        return;
    const QString falha = QStringLiteral(
        "Não foi possível alterar o desconto do orçamento de ordem de serviços, mensagem de "
        "erro: ");
    // Read once, before the write, so the database and the list's row below get the same four
    // values.
    const TdmOrcamentosOS::Descontos descontos{
        dialogo::letraDesconto(cbDescRPP), core::ConverteTextoMoeda(edDescontoP->text()),
        dialogo::letraDesconto(cbDescRPS), core::ConverteTextoMoeda(edDescontoS->text())};
    try {
        // An exception leaving the lambda skips the mirroring below, so the list does not show
        // discounts that were not stored.
        db::transact(db::Connection::instance(), [&] {
            TdmOrcamentosOS::GravaDescontos(
                IdOrcamentoOS, descontos,
                QStringLiteral("Descontos do orçamento de ordem de serviços:") +
                    orcamento_.edCodigo->text().trimmed() + QStringLiteral(" alterados"));
        });
    } catch (const core::Recusa& e) {
        // Cancelled or turned by another workstation since the check above.
        ExibeMensagem(e.texto());
        orcamento_.fechaSeNaoAberto(*this);
        return;
    } catch (const std::exception& e) {
        // Returns without closing, so what was typed stays on screen and can be confirmed again.
        core::ExibeFalha(lcVendas(), core::Onde(this), falha, e);
        return;
    }
    // The list's row as stored (its total follows in AtualizaTotalItens).
    orcamento_.espelha([&](db::DataSet& ds) {
        ds.setValue(QStringLiteral("DESCRPP"), descontos.descrpp);
        ds.setValue(QStringLiteral("DESCONTOP"), descontos.descontop);
        ds.setValue(QStringLiteral("DESCRPS"), descontos.descrps);
        ds.setValue(QStringLiteral("DESCONTOS"), descontos.descontos);
    });
    orcamento_.AtualizaTotalItens();
    close();
}

// The dialog lives for this one showing. The mode has to be set before showModal, which returns
// only when the dialog is done.
void AbreProdutosOrcamentoOS(TfDadosOrcamentosOS& f, const QString& operacao) {
    TfProdutosOrcamentoOs dialogo(f, &f);
    dialogo.Operacao = operacao;
    dialogo.showModal();
}

void AbreServicosOrcamentoOS(TfDadosOrcamentosOS& f, const QString& operacao) {
    TfServicosOrcamentoOS dialogo(f, &f);
    dialogo.Operacao = operacao;
    dialogo.showModal();
}

void AbreKitsOrcamentoOS(TfDadosOrcamentosOS& f) {
    // Built on first use and kept for later openings. QPointer turns null by itself when the
    // dialog is destroyed, so the next call builds a new one instead of using a dangling pointer.
    static QPointer<TfKitsVenda> d;
    if (!d) {
        d = new TfKitsVenda(
            {.nomeObjeto = QStringLiteral("fKitsOrcamentoOS"),
             .titulo = QStringLiteral("Inclusão de Kits no Orçamento de Ordem de Serviços"),
             .botao = QStringLiteral("Incluir Kit no Orçamento"),
             .contexto = QStringLiteral("OrcamentosOS"),
             .emQue = QStringLiteral("orçamentos de ordens de serviços"),
             .onde = QStringLiteral("no orçamento"),
             .naoAberta = QStringLiteral("O orçamento de ordem de serviços não pode ser alterado, "
                                         "ela não está aberto."),
             .naoIncluido = QStringLiteral("Não foi possível incluir o kit no orçamento."),
             .falha = QStringLiteral(
                 "Não foi possível incluir o kit no orçamento de ordem de serviços, tente "
                 "novamente caso o problema persista entre em contato com o suporte técnico, "
                 "mensagem de erro:"),
             .log = QStringLiteral("Kit incluído no orçamento de O.S.:%1, kit:%2/%3, quant.:%4"),
             .confereEstoque = [] { return false; },
             .soProdutos = false,
             .confere = TdmOrcamentosOS::ConfereKit,
             .naoAtivo = QStringLiteral(
                 "O kit não está ativo, somente kits ativos podem ser incluídos em orçamentos."),
             .documento =
                 [&f] {
                     // A new quote may have no row yet, and the kit needs an id to be attached to.
                     // The id is therefore read after this call, never before it.
                     f.GravarNovoOrcamentoOS();
                     return f.IdOrcamentoOrdemServicos;
                 },
             .codigo = [&f] { return f.edCodigo->text(); },
             .inclui = [](qint64 id, qint64 idKit, qint64 kits,
                          const QString& log) { TdmOrcamentosOS::IncluiKit(id, idKit, kits, log); },
             .aposIncluir =
                 [&f] {
                     // A kit here is not restricted to products (`soProdutos` is false), so both
                     // grids have to be refreshed after it goes in.
                     f.AtualizaGridProdutos();
                     f.AtualizaGridServicos();
                 },
             .dados = &f},
            &f);
        // Adds the window flag to those already set instead of replacing them, so the dialog keeps
        // its own flags.
        d->setWindowFlags(d->windowFlags() | Qt::Window);
    }
    d->showModal();
}

void AbreDescontosOrcamentoOS(TfDadosOrcamentosOS& f) {
    static QPointer<TfDescontosOrcamentosOS> d;
    // The discounts are stored in the quote's own row, so the row must exist first. If the id is
    // still 0 afterwards there is nothing to read or update, and the form is not opened.
    f.GravarNovoOrcamentoOS();
    if (f.IdOrcamentoOrdemServicos == 0) return;
    auto& dialogo = janela(d, f);
    // The dialog is reused between openings, so the id is handed over each time, before showModal
    // runs formShow.
    dialogo.IdOrcamentoOS = f.IdOrcamentoOrdemServicos;
    dialogo.showModal();
}

void AbreCondicoesPagamentoOrcOS(TfDadosOrcamentosOS& f) {
    static QPointer<TfCondicoesPagamento> d;
    if (!d) {
        // The id and the consulting state are passed as functions, not values: they are asked when
        // needed, so a quote that gets its row while the dialog exists is seen with its new id.
        d = new TfCondicoesPagamento(
            {.nomeObjeto = QStringLiteral("fCondicoesPagamentoOrcOS"),
             .titulo = QStringLiteral("Condições de Pagamento "),
             .gravaNovo = [&f] { f.GravarNovoOrcamentoOS(); },
             .id = [&f] { return f.IdOrcamentoOrdemServicos; },
             .consultando = [&f] { return f.consultando(); },
             .le = TdmOrcamentosOS::RetornarCondicoesPagamento,
             .situacao = [](qint64 id) { return TdmOrcamentosOS::RetornaSituacao(id); },
             .naoAberto = QStringLiteral(
                 "O orçamento de ordem de serviços não está em aberto, não é possível gravar as "
                 "condições de pagamento em um orçamento de ordem de serviços que não está em "
                 "aberto."),
             .aoNaoAberto = {},
             .grava =
                 [&f](qint64 id, const QString& texto) {
                     // The text written with the terms names the quote by the code shown in the
                     // entry form at that moment.
                     TdmOrcamentosOS::GravarCondicoesPagamento(
                         id, texto,
                         QStringLiteral(
                             "Condições de pagamento do orçamento de ordem de serviços:") +
                             f.edCodigo->text().trimmed() + QStringLiteral(" alteradas"));
                 },
             .naoGravou = QStringLiteral("Não foi possível gravar as condições de pagamento.")},
            &f);
        d->setWindowFlags(d->windowFlags() | Qt::Window);
    }
    d->showModal();
}
