/*
 * The list window that payables and receivables have in common, driven by a LadoContas that
 * supplies the words, columns, permissions and hooks of one side. DefinicaoContas turns the side
 * into the definition the base window is built from, and the constructor then picks the period's
 * controls out by position, adds the buttons and totals, and connects them. Each filter run
 * recomputes the totals from the list's rows. The button handlers check permission first, then the
 * selected row, then hand over to the side's hooks or open a dialog, and most of them query the
 * list again afterwards because the rows may have changed.
 */
#include "finance/ManutContas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "core/Anotacoes.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/usuarios/Log.h"
#include "finance/Listas.h"
#include "finance/uHistoricoParcela.h"
#include "finance/uNovosLancamentos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"

namespace finance {

namespace {

// Puts the side's word in place of each "%p": with the word "pagar", "contas a %p" becomes "contas
// a pagar". It is a free function because the definition is built before there is a window; T does
// the same for the window's own messages.
QString P(const LadoContas& l, const char* texto) {
    return QString::fromUtf8(texto).replace(QStringLiteral("%p"), l.palavra);
}

}  // namespace

// Builds the whole definition from the side. The order of `caixas`, `escolhas` and the searches is
// a contract with the constructor of TfManutContas, which reaches them by index, so an entry moved
// here must be moved there too. `escolhaLembrete` is also an index into `escolhas`: counted from
// 0, its 1 is "Data do Vencimento", in line with the reminder's order by DATA_VENCIMENTO.
cadastro::Definicao DefinicaoContas(const LadoContas& l) {
    using cadastro::Caixa;
    // Qualifies a column with the side's alias, for the conditions that go into its query; the
    // grid's columns further down use bare upper-case names instead.
    const auto coluna = [&](const char* c) -> QString {
        return l.alias + QLatin1Char('.') + QLatin1String(c);
    };
    const auto escolha = [&](QString rotulo, QString col, const char* objeto) {
        return cadastro::Escolha{
            .rotulo = rotulo, .coluna = col, .objeto = QString::fromLatin1(objeto)};
    };
    // The same column is needed in two forms: upper case as a grid column, and as the side wrote
    // it, behind the alias, for the period filter.
    const QString ultimo = l.colunaUltimo.toUpper();
    // The last word of the label completes the radio button's object name: a label ending in
    // "Recebimento" gives "rbDataUltimoRecebimento".
    const QString sufixo = l.rotuloUltimo.section(QLatin1Char(' '), -1);  // "Recebimento"
    QStringList ocultos{QStringLiteral("btnNovo"),     QStringLiteral("btnNovoVarias"),
                        QStringLiteral("btnAlterar"),  QStringLiteral("btnConsultar"),
                        QStringLiteral("btnQuitar"),   QStringLiteral("btnQuitarVarias"),
                        QStringLiteral("btnCancelar"), QStringLiteral("btnExcluir")};
    // The side's own buttons are hidden in the reminder together with the common ones; a side that
    // adds a button has to list its name there.
    ocultos += l.botoesProprios;
    // The hooks run long after this function has returned, so they copy this pointer. The side
    // must therefore outlive the definition and each window built from it.
    const LadoContas* lado = &l;
    return cadastro::Definicao{
        .tabela = l.tabela,
        .chave = l.chave,
        .consulta = l.consulta(),
        .colunas = {{QStringLiteral("LANCAMENTO"), {}, 80},
                    {QStringLiteral("SITUACAO_EXTENSO"), {}, 80},
                    {QStringLiteral("DATA_VENCIMENTO"), {}, 95},
                    {QStringLiteral("DATA_EMISSAO"), {}, 85},
                    {ultimo, {}, l.larguraUltimo},
                    {QStringLiteral("VALOR"), {}, 110},
                    {l.campoPago, {}, 110},
                    {l.campoDevido, {}, 110},
                    {QStringLiteral("DOCUMENTO"), {}, 90},
                    {l.campoCodigo, {}, l.larguraCodigo},
                    {l.campoNome, {}, 240},
                    {QStringLiteral("HISTORICO"), {}, 300}},
        .colunaOrdemInicial = QStringLiteral("DATA_EMISSAO"),
        .permissoes = {.novo = l.permissao + QStringLiteral(".01"),
                       .alterar = l.permissao + QStringLiteral(".03"),
                       .consultar = l.permissao + QStringLiteral(".04"),
                       .excluir = l.permissao + QStringLiteral(".08")},
        .rotuloNovo = QStringLiteral("Novo (Uma Parcela)"),
        .substantivo =
            cadastro::Substantivo{P(l, "lançamento de contas a %p"),
                                  P(l, "lançamentos de contas a %p"), cadastro::Estilo::Movimento},
        .textos =
            {
                .tituloLista =
                    QStringLiteral("Contas a ") + l.palavra.left(1).toUpper() + l.palavra.mid(1),
                .confirmaExclusao =
                    P(l, "Deseja realmente excluir esse lançamento de contas a %p ?"),
                .falhaExcluir = P(l, "Não foi possível excluir o lançamento de contas a %p."),
            },
        .ganchos = {
            .recusaAlterar = [lado](qint64) -> std::optional<QString> {
                // The status comes from the list's current row, not from the key passed in, so the
                // hook counts on that row being the one to change. Trimming lets a padded letter
                // still match.
                const QString s =
                    lado->lista().field(QStringLiteral("SITUACAO")).asString().trimmed();
                if (s == u"C")
                    return P(*lado,
                             "Lançamento de contas a %p cancelado, um lançamento "
                             "de contas a %p cancelado não pode ser alterado.");
                if (s == u"Q")
                    return P(*lado,
                             "Lançamento de contas a %p quitado, um lançamento de "
                             "contas a %p quitado não pode ser alterado.");
                // No text means no objection: an instalment whose status is neither "C" nor "Q"
                // may be changed.
                return std::nullopt;
            },
            .recusaExcluir = l.recusaExcluir,
            .exclui =
                [lado](qint64 id, db::Connection& c) {
                    // Deleting and cancelling share one routine of the side, told apart only by
                    // this word; btnCancelarClick passes "Cancelar". It works on the connection it
                    // is given, so it stays in the caller's transaction.
                    lado->excluirCancelar(id, QStringLiteral("Excluir"), c);
                },
            .logExclusao = [lado](const cadastro::TfManutCadastro&,
                                  const cadastro::Registro& r) -> QString {
                // The entry number is taken from the record handed in, so the text does not depend
                // on which row the list stands on once the deletion is done.
                return P(*lado, "Lançamento de contas a %p excluído, lançamento:") +
                       r.value(QStringLiteral("LANCAMENTO")).toString() + QLatin1Char('.');
            },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = coluna("data_emissao"),
                .diasAtras = 30,
                .dataInvalida = QStringLiteral("Data inválida."),
                .linhas = {cadastro::LinhaPeriodo{.codigo = l.filtroPessoa()}},
                .colunaCaixas = coluna("situacao"),
                .caixas = {Caixa{QStringLiteral("Abertos"), QStringLiteral("cbAbertos"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Cancelados"), QStringLiteral("cbCancelados"),
                                 QStringLiteral("C"), false},
                           Caixa{QStringLiteral("Quitados"), QStringLiteral("cbQuitados"),
                                 QStringLiteral("Q"), false}},
                .escolhas = {escolha(QStringLiteral("Data de Emissão"), coluna("data_emissao"),
                                     "rbDataEmissao"),
                             escolha(QStringLiteral("Data do Vencimento"),
                                     coluna("data_vencimento"), "rbDataVencimento"),
                             cadastro::Escolha{
                                 .rotulo = l.rotuloUltimo,
                                 .coluna = l.alias + QLatin1Char('.') + l.colunaUltimo,
                                 .objeto = QStringLiteral("rbDataUltimo") + sufixo}},
                .tituloEscolhas = QStringLiteral("Filtrar Por"),
                .busca = cadastro::BuscaRapida{.rotulo = QStringLiteral("Lançamento:"),
                                               .condicao = coluna("lancamento = :lancamento"),
                                               .parametro = QStringLiteral("lancamento"),
                                               .nenhum = l.nenhumLancamento,
                                               .sufixo = QStringLiteral("Lancamento")},
                .maisBuscas = {cadastro::BuscaRapida{.rotulo = QStringLiteral("Documento:"),
                                                     .condicao = coluna("documento = :documento"),
                                                     .parametro = QStringLiteral("documento"),
                                                     .tipo = cadastro::Parametro::Exato,
                                                     .nenhum = l.nenhumDocumento,
                                                     .tamanho = 10,
                                                     .sufixo = QStringLiteral("Documento")}},
                .ocultosNoLembrete = ocultos,
                .ordemLembrete = QStringLiteral("DATA_VENCIMENTO"),
                .escolhaLembrete = 1,
                .primeiroAcesso = l.primeiroAcesso,
            },
        .lista = {.temConsultar = true, .recarregaAposFalha = true, .colunaSituacao = "situacao"},
    };
}

// The base class is constructed before these members, so the period and its controls already exist
// when they are bound. The indexes follow DefinicaoContas: boxes open, cancelled, settled; dates
// of issue, due, last payment; searches by entry number, then document. A change of order there
// would still compile and silently tie a member to the wrong control.
TfManutContas::TfManutContas(const cadastro::Definicao& definicao, const LadoContas& lado,
                             QWidget* parent)
    : cadastro::TfManutCadastro(definicao, &lado.lista(), nullptr, parent),
      cbAbertos(periodo->caixas[0]),
      cbCancelados(periodo->caixas[1]),
      cbQuitados(periodo->caixas[2]),
      rbDataEmissao(periodo->escolhas[0]),
      rbDataVencimento(periodo->escolhas[1]),
      rbDataUltimo(periodo->escolhas[2]),
      edDataInicial(periodo->linhas[0].inicial),
      edDataFinal(periodo->linhas[0].final),
      edLancamento(periodo->edBuscas[0]),
      btnBLancamento(periodo->btnBuscas[0]),
      edDocumento(periodo->edBuscas[1]),
      btnBDocumento(periodo->btnBuscas[1]),
      edCodPessoa(periodo->linhas[0].codigo),
      edNomePessoa(periodo->linhas[0].nome),
      btnBPessoa(periodo->linhas[0].busca),
      novos(lado.novos(this)),
      exclusaoPagamentos(new TfExclusaoHistorico(lado.pagamentos(), this)),
      lado_(lado),
      lista_(&lado.lista()) {
    // Setting a parent without flags would turn these forms into child widgets drawn inside the
    // list. Passing their flags with Qt::Window keeps them separate windows, while the list still
    // owns them and deletes them with itself.
    for (QWidget* f : std::initializer_list<QWidget*>{novos, exclusaoPagamentos})
        f->setParent(this, f->windowFlags() | Qt::Window);
    ForcaCaixaAlta(edDocumento);
    edLancamento->setObjectName(QStringLiteral("edLancamento"));
    edDocumento->setObjectName(QStringLiteral("edDocumento"));
    // The search by code lives in the period's row; the period's own "Filtrar" asks for it.
    periodo->linhas[0].codigo->setFixedWidth(70);
    grid->setStriped(true);
    // Twenty columns on a laptop's screen.
    grid->fitToWidth();
    // Status decides first, so a cancelled or settled row keeps its red or green however old its
    // due date. Only an open one turns purple, and only from the day after it falls due, the same
    // limit CalculaTotaisGrid uses for the overdue sum.
    grid->setRowForeground([](const db::RowRef& r) {
        const QString s = r[QStringLiteral("SITUACAO")].toString().trimmed();
        if (s == u"C") return QColor(Qt::red);
        if (s == u"Q") return QColor(0, 128, 0);
        if (s == u"A" && r[QStringLiteral("DATA_VENCIMENTO")].toDate() < QDate::currentDate())
            return QColor(139, 0, 139);
        // An invalid colour stands for none, so open instalments not yet late get no colour of
        // their own.
        return QColor();
    });

    auto* grupo = new QGroupBox(QStringLiteral("Totais"), this);
    auto* tl = new QGridLayout(grupo);
    // Adds one column to the group, caption in row 0 and amount in row 1, and returns the amount's
    // label, which CalculaTotaisGrid rewrites later. The group owns both labels.
    const auto total = [&](const char* nome, const char* rotulo, int coluna) {
        auto* titulo = new QLabel(QString::fromUtf8(rotulo), grupo);
        titulo->setAlignment(Qt::AlignCenter);
        auto* l = new QLabel(QStringLiteral("R$ 0,00"), grupo);
        l->setObjectName(QLatin1String(nome));
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        tl->addWidget(titulo, 0, coluna);
        tl->addWidget(l, 1, coluna);
        return l;
    };
    // The first two take object name and caption from the side, because what is paid and what is
    // owed are worded differently on each; the other three are alike on both.
    lbTotalPago = total(lado.objetoPago, lado.rotuloPago, 0);
    lbTotalDevido = total(lado.objetoDevido, lado.rotuloDevido, 1);
    lbTotalCanceladas = total("lbTotalCanceladas", "Contas Canceladas", 2);
    lbTotalVencidas = total("lbTotalVencidas", "Contas Vencidas", 3);
    lbTotalAVencer = total("lbTotalAVencer", "Contas A Vencer", 4);
    rodape()->addWidget(grupo, 1);

    btnNovoVarias = adicionaBotao("btnNovoVarias", QStringLiteral("Novos (Várias Parcelas)"));
    btnQuitar = adicionaBotao("btnQuitar", QStringLiteral("Quitar (Uma Parcela)"));
    btnQuitarVarias = adicionaBotao("btnQuitarVarias", QStringLiteral("Quitar (Várias Parcelas)"));
    btnCancelar = adicionaBotao("btnCancelar", QStringLiteral("Cancelar"));
    btnExcluirPagamentos =
        adicionaBotao(lado.botaoPagamentos, QString::fromUtf8(lado.rotuloPagamentos));
    // Has to follow the creation of the buttons above, whose pointers it puts in order. Null means
    // that no button of the side's own takes part.
    ordenaBotoesContas(nullptr);
    resize(1240, 640);

    // Keeps the totals in step with the rows: a new filter result recomputes them without the
    // handlers having to ask.
    connect(this, &TfManutCadastro::filtrado, this, &TfManutContas::CalculaTotaisGrid);
    connect(btnNovoVarias, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(lado_.permissao + QStringLiteral(".02"), true)) return;
        novos->showModal();
        // Runs however the form was closed, so instalments saved in it appear without a new
        // filter.
        repeteConsulta();
    });
    connect(btnQuitar, &QPushButton::clicked, this, [this] { btnQuitarClick(); });
    connect(btnQuitarVarias, &QPushButton::clicked, this, [this] {
        if (!TemPermissao(lado_.permissao + QStringLiteral(".06"), true)) return;
        // The hook is optional, and calling an empty std::function would throw, hence the test;
        // `antesDeMostrar` also marks the button unavailable when it is not set.
        if (lado_.ganchos().quitaVarias) lado_.ganchos().quitaVarias(*this);
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnExcluirPagamentos, &QPushButton::clicked, this,
            [this] { btnExcluirPagamentosClick(); });
    // The hooks are looked up when the window is about to show, not while it is constructed, so
    // one set in between still enables its buttons.
    ganchosTela.antesDeMostrar = [this] {
        const GanchosContas& g = lado_.ganchos();
        // These four depend on one hook, `dados`, because new, change, view and payment all open
        // the same entry form, told the mode in words.
        for (TBitBtnZk* b : {btnNovo, btnAlterar, btnConsultar, btnQuitar})
            b->setDisponivel(bool(g.dados),
                             T("O lançamento de contas a %p ainda não está disponível."));
        btnQuitarVarias->setDisponivel(
            bool(g.quitaVarias),
            QStringLiteral("A quitação de várias parcelas ainda não está disponível."));
    };
    ganchosTela.aposMostrar = [this] { edDataInicial->setFocus(); };
    // The base window's entry modes reach the side's form here as text; paying is not one of them,
    // so btnQuitarClick calls the same hook itself with "Quitar".
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada modoEntrada, qint64 id) {
        if (lado_.ganchos().dados) lado_.ganchos().dados(*this, dominio::texto(modoEntrada), id);
    };
}

// Sets the order of the button row. The side's own button, if there is one, goes between "Excluir"
// and the deletion of payments; two separate lists keep a null pointer out of ordenaBotoes.
void TfManutContas::ordenaBotoesContas(QWidget* proprio) {
    if (proprio)
        ordenaBotoes({btnNovo, btnNovoVarias, btnAlterar, btnConsultar, btnQuitar, btnQuitarVarias,
                      btnCancelar, btnExcluir, proprio, btnExcluirPagamentos});
    else
        ordenaBotoes({btnNovo, btnNovoVarias, btnAlterar, btnConsultar, btnQuitar, btnQuitarVarias,
                      btnCancelar, btnExcluir, btnExcluirPagamentos});
}

// Opens the payments of the selected instalment for deletion. The permission is the side's
// separate `permissaoPagamentos`, not a numbered suffix of `permissao` as with the other buttons.
void TfManutContas::btnExcluirPagamentosClick() {
    if (!TemPermissao(lado_.permissaoPagamentos, true)) return;
    const qint64 id = chaveAtual();
    if (id <= 0) {
        ExibeMensagem(QStringLiteral("É necessário selecionar o lançamento para excluir ") +
                      QString::fromUtf8(lado_.umPagamento) + QLatin1Char('.'));
        return;
    }
    // The dialog object is reused for each instalment, so its four fields must be filled again
    // before it is shown, or it would still hold the previous one.
    exclusaoPagamentos->IdParcela = id;
    exclusaoPagamentos->Lancamento = campoAtual(QStringLiteral("LANCAMENTO"));
    exclusaoPagamentos->Codigo = campoAtual(lado_.campoCodigo);
    exclusaoPagamentos->Nome = campoAtual(lado_.campoNome);
    exclusaoPagamentos->showModal();
    // Its "Fechar" asks for the list as the payments now leave it.
    repeteConsulta();
}

QString TfManutContas::T(const char* texto) const {
    return QString::fromUtf8(texto).replace(QStringLiteral("%p"), lado_.palavra);
}

QString TfManutContas::campoAtual(const QString& campo) const {
    return lista_->field(campo).asString();
}

// Adds up the list's rows into the five totals. A cancelled row counts only its full amount, under
// cancelled; any other adds to paid and owed, and what it owes goes to either overdue or not yet
// due, so those two always add up to the owed total. With 50 owed since yesterday and 100 due
// today, owed is 150, overdue 50 and not yet due 100.
void TfManutContas::CalculaTotaisGrid() {
    const db::DataSet& ds = *lista_;
    db::Currency pago, devido, canceladas, vencidas, aVencer;
    if (ds.isActive()) {
        const int situacao = ds.indexOf(QStringLiteral("SITUACAO"));
        const int valor = ds.indexOf(QStringLiteral("VALOR"));
        const int valorPago = ds.indexOf(lado_.campoPago);
        const int valorDevido = ds.indexOf(lado_.campoDevido);
        const int vencimento = ds.indexOf(QStringLiteral("DATA_VENCIMENTO"));
        const QDate hoje = QDate::currentDate();
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.valueAt(r, situacao).toString().trimmed() == u"C") {
                canceladas += ds.valueAt(r, valor).toCurrency();
                // Leaves the row out of the other four totals, as nothing more is expected from a
                // cancelled instalment.
                continue;
            }
            const db::Currency aqui = ds.valueAt(r, valorDevido).toCurrency();
            pago += ds.valueAt(r, valorPago).toCurrency();
            devido += aqui;
            // Due today is not yet late.
            (hoje > ds.valueAt(r, vencimento).toDate() ? vencidas : aVencer) += aqui;
        }
    }
    // Outside the test for an active list on purpose: a closed list writes zeros over the totals
    // of the earlier result.
    lbTotalPago->setText(report::currencyText(pago));
    lbTotalDevido->setText(report::currencyText(devido));
    lbTotalCanceladas->setText(report::currencyText(canceladas));
    lbTotalVencidas->setText(report::currencyText(vencidas));
    lbTotalAVencer->setText(report::currencyText(aVencer));
}

// Opens the side's form to pay one instalment. The checks run from permission to selection to
// status, and each one that fails ends the click before the form opens.
void TfManutContas::btnQuitarClick() {
    if (!TemPermissao(lado_.permissao + QStringLiteral(".05"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            T("É necessário selecionar o lançamento de contas a %p que que deseja quitar."));
        return;
    }
    // Comes before the status is read: on a false answer the click ends here, with neither a
    // refusal below nor the form.
    if (!confereLinha("situacao")) return;
    const QString s = campoAtual(QStringLiteral("SITUACAO")).trimmed();
    if (s == u"C") {
        ExibeMensagem(
            T("Lançamento cancelado, um lançamento de contas a %p cancelado não pode ser "
              "quitado."));
        return;
    }
    if (s == u"Q") {
        ExibeMensagem(
            T("Lançamento de contas a %p já quitado, não é possível quitar um lançamento mais "
              "de uma vez."));
        return;
    }
    // The form is handed the key alone, without amounts from the list; the payment itself is left
    // to the side.
    if (lado_.ganchos().dados) lado_.ganchos().dados(*this, QStringLiteral("Quitar"), id);
}

// Cancels the selected instalment after a confirmation, in one transaction, then refreshes the
// list and tells the clerk the outcome.
void TfManutContas::btnCancelarClick() {
    if (!TemPermissao(lado_.permissao + QStringLiteral(".07"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            T("É necessário selecionar o lançamento de contas a %p que deseja cancelar."));
        return;
    }
    if (PerguntaSimNao(T("Deseja realmente cancelar esse lançamento de contas a %p ?")) !=
        ui::mrYes)
        return;
    // Read before the reversal and the new query, while the list still stands on the row the clerk
    // chose; the log line needs it.
    const QString lancamento = campoAtual(QStringLiteral("LANCAMENTO"));
    // Declared outside the transaction because the notes collected in it are shown only after it
    // has ended well.
    QString anotacoes;
    try {
        // An exception from any step leaves the block and lands in the handler below, so a failed
        // reversal writes no log line of a cancellation and shows no success message.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            lado_.excluirCancelar(id, QStringLiteral("Cancelar"), t.connection());
            GeraLog(T("Lançamento de contas a %p cancelado, lançamento:") + lancamento +
                    QLatin1Char('.'));
            // Collected after the reversal, which is what leaves the notes, and on the same
            // connection.
            anotacoes = core::Anotacoes(t.connection());
        });
    } catch (const std::exception& e) {
        const QString texto = T("Não foi possível cancelar o lançamento de contas a %p.");
        // The cause goes to the log, while the clerk sees only the general text.
        core::RegistraFalha(lcFinanceiro(), texto, e);
        // Another workstation's change may be the cause: the list shows the rows as they are.
        repeteConsulta();
        ExibeMensagem(texto);
        return;
    }
    // The reversal may have reopened other instalments (a cheque shared with them).
    repeteConsulta();
    ExibeMensagem(T("Lançamento de contas a %p cancelado com sucesso.") + anotacoes);
}

}  // namespace finance
