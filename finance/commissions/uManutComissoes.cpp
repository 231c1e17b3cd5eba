/*
 * Runs the commission screen and the small dialog that asks how a commission is paid. A
 * declarative definition supplies the generic register screen with columns, filters, colours and
 * delete hooks, and the screen class adds paying and cancelling to it. Both pay buttons follow one
 * path: date and form, then account or cheque, then a single transaction in the commissions data
 * module. The handlers work on the data module's shared list, so after a commit they either patch
 * the current row or run the query again. The totals by status are worked out from those listed
 * rows.
 */
#include "finance/commissions/uManutComissoes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Anotacoes.h"
#include "core/Frases.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/ambiente/Listas.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/ConfereCampos.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "finance/Listas.h"
#include "finance/cash_bank/uSelecionaContaBancaria.h"
#include "finance/commissions/DataModuleComissoes.h"
#include "finance/commissions/uPagamentosVendedoresCheque.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

namespace {

// Told when the form dialog closes without a choice, which leaves FormaPagamento empty.
const QString kSemForma = QStringLiteral(
    "A forma de pagamento não foi selecionada, selecione a forma de pagamento e tente novamente.");
const QString kSemConta = QStringLiteral(
    "Nenhuma conta de bancária foi selecionada para debitar o valor. Tente novamente.");
// Serves both as the message of a failed transaction and as the start of the cheque refusal in
// paga, so it has to stand as a whole sentence.
const QString kFalhaPagar = QStringLiteral("Não foi possível pagar a comissão.");
const QString kNenhumaAPagar =
    QStringLiteral("Nenhuma comissão a pagar de acordo com o filtro atual.");
const QString kChequeNaoPreenchido = QStringLiteral(
    "Os dados do cheque emitido não foram preenchidos. Para pagar uma comissão com cheque é "
    "necessário que os dados do cheque emitido sejam preenchidos.");

// The commissions setting, read at each payment; "N" unless it says "S".
QString pagarPendentes() {
    // The trim lets a space-padded "S" still match; a blank or any other value counts as "N",
    // which keeps pending commissions from being paid.
    db::Query q(QStringLiteral("SELECT FIRST 1 pagar_pendentes FROM configuracoes_comissoes"));
    return q.scalar().toString().trimmed() == QLatin1String("S") ? QStringLiteral("S")
                                                                 : QStringLiteral("N");
}

}  // namespace

// Builds the dialog once. Its owner shows the same object for each payment, so whatever must start
// afresh is reset in formShow and not here.
TfTelaFormaPagamentoComissao::TfTelaFormaPagamentoComissao(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fTelaFormaPagamentoComissao"));
    setWindowTitle(QStringLiteral("Forma de Pagamento"));
    edDataPagamento = new TEditZk(this);
    edDataPagamento->setObjectName(QStringLiteral("edDataPagamento"));
    edDataPagamento->setData(true);
    edDataPagamento->setMaxLength(10);
    cbFormaPagamento = new TComboBoxZk(this);
    cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
    // The order is tied to the formas array in the Confirmar handler: item 0 is "CAI", 1 is "CON",
    // 2 is "CHE". Reorder both together, or a payment is booked under the wrong form.
    cbFormaPagamento->addItems(
        {QStringLiteral("CAIXA"), QStringLiteral("CONTA BANCÁRIA"), QStringLiteral("CHEQUE")});
    btnConfirmar = new TBitBtnZk(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* lay = new QVBoxLayout(this);
    auto* rotuloData = new QLabel(QStringLiteral("Data do Pagamento:"), this);
    rotuloData->setBuddy(edDataPagamento);  // names the field in its refusal
    lay->addWidget(rotuloData);
    lay->addWidget(edDataPagamento);
    lay->addWidget(new QLabel(QStringLiteral("Forma de Pagamento:"), this));
    lay->addWidget(cbFormaPagamento);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    lay->addLayout(botoes);

    // The result fields are filled just before accept(). A refused date keeps the dialog open with
    // FormaPagamento still empty, so closing it afterwards counts as giving up.
    connect(btnConfirmar, &QPushButton::clicked, this, [this] {
        const QDate d = edDataPagamento->dataDigitada();
        if (!d.isValid()) {
            zk::recusaCampo(edDataPagamento, QStringLiteral("Digite uma data válida."));
            edDataPagamento->setFocus();
            return;
        }
        static const QString formas[] = {QStringLiteral("CAI"), QStringLiteral("CON"),
                                         QStringLiteral("CHE")};
        DataPagamento = d;
        // Qt gives index -1 when nothing is selected; the clamp turns that into 0, thus "CAI", and
        // keeps the array access in range.
        FormaPagamento = formas[std::clamp(cbFormaPagamento->currentIndex(), 0, 2)];
        accept();
    });
    // Rejecting writes no result: FormaPagamento stays as formShow cleared it, and pedePagamento
    // reads that as a closed dialog.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Drops the previous answer at each showing. Without the clear, a "CHE" left from an earlier
// payment would make a plain Fechar look like a confirmation. The combo is left alone on purpose
// of reuse, while the date goes back to today.
void TfTelaFormaPagamentoComissao::formShow() {
    FormaPagamento.clear();
    edDataPagamento->setText(QDate::currentDate().toString(zk::FormatoData));
    edDataPagamento->setFocus();
}

// Describes the commission register to the generic screen: what to query and show, which
// permission a delete needs, what to say, and how the period filter and row colours work. New and
// edit are switched off, so rows here are only paid, cancelled or deleted.
const cadastro::Definicao& DefinicaoComissoes() {
    using cadastro::Caixa;
    using cadastro::Escolha;
    // Built on the first call and kept for the run, so the reference handed out stays valid.
    // Building it late also avoids reading kSqlLista, a static of another source file, before it
    // is initialised, provided nothing calls this function during static initialisation.
    static const cadastro::Definicao d{
        .tabela = "comissoes",
        .chave = "id_comissao",
        .consulta = TdmComissoes::kSqlLista,
        .colunas = {{QStringLiteral("CODIGO_VENDEDOR"), {}, 80},
                    {QStringLiteral("NOME_VENDEDOR"), {}, 220},
                    {QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("DATA_PAGAMENTO"), {}, 90},
                    {QStringLiteral("VALOR"), {}, 100},
                    {QStringLiteral("PORCENTAGEM_COMISSAO"), {}, 90},
                    {QStringLiteral("SITUACAO_EXTENSO"), {}, 85},
                    {QStringLiteral("DOCUMENTO"), {}, 90},
                    {QStringLiteral("VALOR_TOTAL"), {}, 100}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.excluir = QStringLiteral("03.11.04")},
        .aposGravar = cadastro::AposGravar::Espelha,
        .textos =
            {
                .tituloLista = QStringLiteral("Comissões de Vendedores/Funcionários"),
                .selecioneExcluir =
                    QStringLiteral("É necessário selecionar a comissão que deseja excluir"),
                .confirmaExclusao = QStringLiteral("Deseja realmente excluir essa comissão ?"),
                .excluido = QStringLiteral("Comissão excluída com sucesso."),
                .falhaExcluir = QStringLiteral("Não foi possível excluir a comissão.{erro}"),
            },
        .ganchos = {
            // A paid one's payment is undone with it: said before it is asked for, as for
            // "Cancelar".
            .avisoExclusao =
                [](qint64 id) {
                    return TdmComissoes::AvisoPagamentoDaComissao(id, db::Connection::instance());
                },
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // Deleting and cancelling share one routine, told apart by this word;
                    // btnCancelarClick passes "Cancelar". It works on the connection it is handed,
                    // and so joins the transaction the caller holds there.
                    TdmComissoes::ExcluirCancelar(id, QStringLiteral("Excluir"), c);
                },
            // The undo writes its own log line.
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro&) { return QString(); },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("com.data"),
                .diasAtras = 30,
                .linhas = {cadastro::LinhaPeriodo{
                    .codigo = finance::FiltroVendedor(QStringLiteral("com.id_vendedor"),
                                                      QStringLiteral("ManutComissoes"))}},
                .colunaCaixas = QStringLiteral("com.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertas"), QStringLiteral("cbAbertas"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Pendentes"), QStringLiteral("cbPendentes"),
                                 QStringLiteral("P")},
                           Caixa{QStringLiteral("Pagas"), QStringLiteral("cbPagas"),
                                 QStringLiteral("Q")},
                           Caixa{QStringLiteral("Canceladas"), QStringLiteral("cbCanceladas"),
                                 QStringLiteral("C")}},
                .escolhas = {Escolha{QStringLiteral("Data de Emissão"),
                                     {},
                                     QStringLiteral("com.data"),
                                     QStringLiteral("rbData")},
                             Escolha{QStringLiteral("Data do Pagamento"),
                                     {},
                                     QStringLiteral("com.data_pagamento"),
                                     QStringLiteral("rbDataPagamento")}},
                .tituloEscolhas = QStringLiteral("Filtrar Por"),
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("A"), QColor(0, 128, 0)},
                          {QStringLiteral("P"), QColor(Qt::blue)}},
                .primeiroAcesso = &AmbienteListas::AMB_Comissao_PrimeiroAcessoManut,
            },
        .lista = {.temNovo = false, .temAlterar = false},
    };
    return d;
}

// The base is constructed first, so its period panel already exists when the four boxes are taken
// from it. They are taken by position: 0 to 3 must match the order of .caixas in the definition,
// Abertas, Pendentes, Pagas, Canceladas.
TfManutComissoes::TfManutComissoes(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoComissoes(), DmComissoes().CdsComissoes, nullptr, parent),
      cbAbertas(periodo->caixas[0]),
      cbPendentes(periodo->caixas[1]),
      cbPagas(periodo->caixas[2]),
      cbCanceladas(periodo->caixas[3]),
      formaPagamento(new TfTelaFormaPagamentoComissao(this)),
      contas(new TfSelecionaContaBancaria(this)),
      cheque(new TfPagamentosVendedoresCheque(this)) {
    setObjectName(QStringLiteral("fManutComissoes"));
    grid->setObjectName(QStringLiteral("dbgComissoes"));
    grid->setStriped(true);
    // The three dialogs belong to this screen, but the Qt::Window flag keeps them separate
    // windows. Without it, Qt would embed them in the screen as ordinary child widgets.
    for (QWidget* f : std::initializer_list<QWidget*>{formaPagamento, contas, cheque})
        f->setParent(this, f->windowFlags() | Qt::Window);
    btnPagar = adicionaBotao("btnPagar", QStringLiteral("Pagar"));
    btnPagarTodas = adicionaBotao("btnPagarTodas", QStringLiteral("Pagar Todas"));
    btnCancelar = adicionaBotao("btnCancelar", QStringLiteral("Cancelar"));
    // btnExcluir comes from the base screen; it is listed after the three buttons added here.
    ordenaBotoes({btnPagar, btnPagarTodas, btnCancelar, btnExcluir});

    // The labels are used by position, so the pairs must keep step with t[0] to t[4] below.
    const auto t = finance::GrupoTotais(*this, {{"Abertas", "lbTotalAbertas"},
                                                {"Pendentes", "lbTotalPendentes"},
                                                {"Pagas", "lbTotalPagas"},
                                                {"Canceladas", "lbTotalCanceladas"},
                                                {"Total", "lbTotal"}});
    lbTotalAbertas = t[0];
    lbTotalPendentes = t[1];
    lbTotalPagas = t[2];
    lbTotalCanceladas = t[3];
    lbTotal = t[4];
    resize(1180, 620);

    // Totals depend on the listed rows, so they are worked out again after each filter run and
    // each delete. Code that patches a row in place has to call CalculaTotais itself, as the pay
    // and cancel handlers do.
    connect(this, &TfManutCadastro::filtrado, this, &TfManutComissoes::CalculaTotais);
    connect(this, &TfManutCadastro::excluido, this, &TfManutComissoes::CalculaTotais);
    connect(btnPagar, &QPushButton::clicked, this, [this] { btnPagarClick(); });
    connect(btnPagarTodas, &QPushButton::clicked, this, [this] { btnPagarTodasClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

// Adds up the listed rows by status and writes the sums to the labels. Four status codes go in and
// five amounts are read back: t[0] to t[3] follow the order of the codes, and t[4] is the overall
// total.
void TfManutComissoes::CalculaTotais() {
    const std::vector<db::Currency> t = finance::TotaisPorSituacao(
        *DmComissoes().CdsComissoes,
        {QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("C")});
    lbTotalAbertas->setText(report::currencyText(t[0]));
    lbTotalPendentes->setText(report::currencyText(t[1]));
    lbTotalPagas->setText(report::currencyText(t[2]));
    lbTotalCanceladas->setText(report::currencyText(t[3]));
    lbTotal->setText(report::currencyText(t[4]));
}

// Collects the answers that both pay buttons need. Nothing has been written when it returns, so
// giving up at either step needs no undo, and since the message was already shown the caller
// simply returns.
std::optional<TfManutComissoes::Pagamento> TfManutComissoes::pedePagamento() {
    formaPagamento->showModal();
    if (formaPagamento->FormaPagamento.isEmpty()) {
        ExibeMensagem(kSemForma);
        return std::nullopt;
    }
    // conta keeps its default 0 unless the form is "CON"; for "CAI" and "CHE" that 0 is passed on
    // as it is.
    Pagamento p{.data = formaPagamento->DataPagamento, .forma = formaPagamento->FormaPagamento};
    if (p.forma == QLatin1String("CON")) {
        p.conta = contas->Seleciona(QStringLiteral("PagaComissao"));
        // Any key below 1, be it 0 or -1, means that no account was chosen and ends the payment
        // here.
        if (p.conta < 1) {
            ExibeMensagem(kSemConta);
            return std::nullopt;
        }
    }
    return p;
}

// Common last stage of both pay buttons. The cheque is filled in first, because a dialog inside
// the transaction would hold it open for as long as the user takes. valor and observacoes serve
// only to prefill that cheque: PagaComissoes receives the keys, not the amount.
bool TfManutComissoes::paga(const std::vector<qint64>& ids, const Pagamento& p,
                            const QString& pendentes, const QString& documento, db::Currency valor,
                            const QString& observacoes) {
    std::optional<ChequePagamento> ch;
    if (p.forma == QLatin1String("CHE")) {
        // The dialog object is reused, so each of these fields is set every time; one left out
        // would carry over from the previous cheque. "COMIS" tells the dialog that the cheque pays
        // commissions.
        cheque->Modulo = QStringLiteral("COMIS");
        cheque->Data = p.data;
        cheque->Documento = documento;
        cheque->Valor = valor;
        cheque->Observacoes = observacoes;
        cheque->showModal();
        // An empty Cheque means the dialog was left without confirmed data. No transaction has
        // begun, so there is nothing to roll back.
        if (!cheque->Cheque) {
            ExibeMensagem(kFalhaPagar + kChequeNaoPreenchido);
            return false;
        }
        ch = cheque->Cheque;
    }
    try {
        // All the keys go into one transaction. If the third of five commissions fails, the
        // exception leaves the lambda and none of the five stays paid.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            TdmComissoes::PagaComissoes(ids, p.data, p.forma, p.conta, pendentes, ch,
                                        t.connection());
        });
    } catch (const std::exception& e) {
        // One commission by its key and document; several by their count.
        const QString quais = ids.size() == 1
                                  ? QStringLiteral("Pagar, comissão %1, documento %2")
                                        .arg(ids.front())
                                        .arg(documento.trimmed())
                                  : QStringLiteral("Pagar Todas, %1 comissões").arg(ids.size());
        core::ExibeFalha(lcFinanceiro(), core::Onde(this, quais), kFalhaPagar, e);
        return false;
    }
    return true;
}

// Pays the current row. Permission, selection and status are checked before a dialog opens, so a
// refused commission costs the user no typing. The status tested is the one in the list, as last
// read or patched.
void TfManutComissoes::btnPagarClick() {
    if (!TemPermissao(QStringLiteral("03.11.01"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral("É necessário selecionar a comissão que deseja pagar."));
        return;
    }
    db::DataSet& l = *DmComissoes().CdsComissoes;
    const auto campo = [&l](const char* f) {
        return l.field(QString::fromLatin1(f)).asString().trimmed();
    };
    // Read once and handed on to paga, so the check below and the payment itself go by the same
    // setting even if it is changed meanwhile.
    const QString pendentes = pagarPendentes();
    const QString situacao = campo("SITUACAO");
    const QString onde = core::Onde(
        this, QStringLiteral("Pagar, comissão %1, documento %2").arg(id).arg(campo("DOCUMENTO")));
    // A pending commission is refused only while the setting is "N"; with "S" it goes on to
    // payment just as an open one does.
    if (situacao == QLatin1String("P") && pendentes == QLatin1String("N")) {
        core::ExibeRecusa(
            lcFinanceiro(), onde,
            QStringLiteral("A comissão não pode ser paga pois está pendente, ou seja, o cliente "
                           "ainda não pagou."));
        return;
    }
    if (situacao == QLatin1String("C")) {
        core::ExibeRecusa(lcFinanceiro(), onde,
                          QStringLiteral("A comissão não pode ser paga pois está cancelada."));
        return;
    }
    const auto p = pedePagamento();
    if (!p) return;
    // A single payment is a list of one key and takes the same path as Pagar Todas. For seller
    // code 12 the cheque's notes start with "Vendedor/Funcionário:12/", then the name, with the
    // reason on a second line.
    if (!paga(
            {id}, *p, pendentes, campo("DOCUMENTO"), l.field(QStringLiteral("VALOR")).asCurrency(),
            QStringLiteral("Vendedor/Funcionário:") + campo("CODIGO_VENDEDOR") + QLatin1Char('/') +
                campo("NOME_VENDEDOR") + QStringLiteral("\r\nPagamento de comissão")))
        return;
    // The row is found again by key because the patch goes to the current row. Only this
    // commission changed, so its three fields are updated in place instead of running the query
    // again.
    l.locate(QStringLiteral("ID_COMISSAO"), id);
    finance::MarcaLinha(l, {{QStringLiteral("SITUACAO"), QStringLiteral("Q")},
                            {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Paga")},
                            {QStringLiteral("DATA_PAGAMENTO"), p->data}});
    // The amount moves between statuses: with 100,00 open and 50,00 paid, paying an open 30,00
    // gives 70,00 and 80,00, and the overall total stays the same.
    CalculaTotais();
    // Puts the list back on the paid commission, should working out the totals have moved it.
    l.locate(QStringLiteral("ID_COMISSAO"), id);
    ExibeMensagem(QStringLiteral("Comissão paga com sucesso."));
}

// Pays the payable rows of the list as it is filtered now, not every open commission in the table.
// Keys, sum and documents are gathered from the rows and go to paga in one call, so with "CHE" a
// single cheque covers the sum.
void TfManutComissoes::btnPagarTodasClick() {
    if (!TemPermissao(QStringLiteral("03.11.02"), true)) return;
    db::DataSet& l = *DmComissoes().CdsComissoes;
    // A list not yet opened is answered like an empty one. isActive() comes first, so the count is
    // not asked of a closed set.
    if (!l.isActive() || l.recordCount() == 0) {
        ExibeMensagem(kNenhumaAPagar);
        return;
    }
    l.first();
    const auto p = pedePagamento();
    if (!p) return;
    const QString pendentes = pagarPendentes();
    std::vector<qint64> ids;
    db::Currency soma;
    QString documentos;
    // The loop below is bounded by recordCount(), so rows not yet fetched must be brought in
    // first, or they would be left out of the payment.
    l.fetchAll();
    // Columns are looked up once and cells read by row number, so the loop need not step the
    // list's current row.
    const int chave = l.indexOf(QStringLiteral("ID_COMISSAO"));
    const int situacao = l.indexOf(QStringLiteral("SITUACAO"));
    const int valor = l.indexOf(QStringLiteral("VALOR"));
    const int documento = l.indexOf(QStringLiteral("DOCUMENTO"));
    for (int r = 0; r < l.recordCount(); ++r) {
        const QString s = l.valueAt(r, situacao).toString().trimmed();
        // Payable means open, or pending while the setting is "S". For rows A, P, Q and C this
        // picks one key with "N" and two with "S"; paid and cancelled rows are skipped either way.
        if (s != QLatin1String("A") &&
            !(s == QLatin1String("P") && pendentes == QLatin1String("S")))
            continue;
        ids.push_back(l.valueAt(r, chave).toInt());
        soma += l.valueAt(r, valor).toCurrency();
        // Each document is followed by a comma, so 10 and 11 give "10,11,".
        documentos += l.valueAt(r, documento).toString().trimmed() + QLatin1Char(',');
    }
    // With nothing payable there is no payment, nor a cheque of R$ 0,00 to ask for.
    if (ids.empty()) {
        ExibeMensagem(kNenhumaAPagar);
        return;
    }
    // The document is left empty because the payment may cover several; they are listed in the
    // notes instead.
    if (!paga(ids, *p, pendentes, QString(), soma,
              QStringLiteral("Pagamento de várias comissões: documentos:") + documentos))
        return;
    // Many rows may have changed, so the query runs again instead of each row being patched.
    repeteConsulta();
    ExibeMensagem(QStringLiteral("Comissões pagas com sucesso."));
}

// Cancels the current commission through the routine that also deletes. The question is asked
// before the transaction opens, and the notes gathered inside it decide afterwards how the list is
// refreshed.
void TfManutComissoes::btnCancelarClick() {
    if (!TemPermissao(QStringLiteral("03.11.03"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral("É necessário selecionar a comissão que deseja cancelar."));
        return;
    }
    db::DataSet& l = *DmComissoes().CdsComissoes;
    const QString onde =
        core::Onde(this, QStringLiteral("Cancelar, comissão %1, documento %2")
                             .arg(id)
                             .arg(l.field(QStringLiteral("DOCUMENTO")).asString().trimmed()));
    if (l.field(QStringLiteral("SITUACAO")).asString().trimmed() == QLatin1String("C")) {
        core::ExibeRecusa(
            lcFinanceiro(), onde,
            QStringLiteral("A comissão já está cancelada, não é possível cancelar uma comissão "
                           "mais de uma vez."));
        return;
    }
    // A paid one's payment is undone with it: said before it is asked for.
    if (PerguntaSimNao(core::Frases(
            {TdmComissoes::AvisoPagamentoDaComissao(id),
             QStringLiteral("Deseja realmente cancelar essa comissão ?")})) != ui::mrYes)
        return;
    // Lives outside the lambda because it is filled before the commit and used after it.
    QString anotacoes;
    try {
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            TdmComissoes::ExcluirCancelar(id, QStringLiteral("Cancelar"), t.connection());
            // Taken after the undo and on the same connection, so that what the undo noted there
            // can be picked up.
            anotacoes = core::Anotacoes(t.connection());
        });
    } catch (const std::exception& e) {
        // The list has not been touched at this point, so after the rollback its rows still show
        // the commission as it was.
        core::ExibeFalha(lcFinanceiro(), onde,
                         QStringLiteral("Não foi possível cancelar a comissão."), e);
        return;
    }
    // No notes means that no payment was undone: only this row changed, and it can be patched. The
    // payment date is blanked with a null value.
    if (anotacoes.isEmpty()) {
        l.locate(QStringLiteral("ID_COMISSAO"), id);
        finance::MarcaLinha(l, {{QStringLiteral("SITUACAO"), QStringLiteral("C")},
                                {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Cancelada")},
                                {QStringLiteral("DATA_PAGAMENTO"), db::Value()}});
        CalculaTotais();
    } else {
        // Its payment was undone, perhaps with others of the same cheque: the list reads again.
        repeteConsulta();
    }
    // Wanted after both branches. When the query ran again with Canceladas left out of the filter,
    // the commission may no longer be listed, and the search then finds nothing.
    l.locate(QStringLiteral("ID_COMISSAO"), id);
    ExibeMensagem(QStringLiteral("Comissão cancelada com sucesso.") + anotacoes);
}
