/*
 * Lists the card entries by period, status and card, and receives, cancels or deletes them or
 * undoes just their receipt. Each action on one row passes linhaParaAcao, which checks permission,
 * row and status, then executa, which runs the writer in a transaction and tells a failure. After
 * a success the row is marked in memory and the totals are added up again, while receiving all the
 * open entries repeats the query instead. The grid, the marks and the totals share the one dataset
 * that lista() returns. A small dialog, built once with the screen, supplies the date of receipt.
 */
#include "finance/cheques_cards/uManutLancamentosCartoes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Falha.h"
#include "core/Frases.h"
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
#include "finance/cheques_cards/DataModuleLancamentosCartoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Format.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"

namespace {

const QString kNenhumAReceber =
    QStringLiteral("Nenhum lançamento a receber de acordo com o filtro atual.");

// The same dataset the constructor hands to the base, so the row current in the grid is the one
// the actions read and mark.
db::DataSet& lista() {
    return *DmLancamentosCartoes().CdsLancamentosCartoes;
}

}  // namespace

TfTelaDataRecebimentoLancamentoCartoes::TfTelaDataRecebimentoLancamentoCartoes(QWidget* parent)
    : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fTelaDataRecebimentoLancamentoCartoes"));
    setWindowTitle(QStringLiteral("Data do Recebimento"));
    // CustomizeWindowHint turns off the default title bar buttons and only the title is asked for
    // again, so the bar shows no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    edDataRecebimento = new TEditZk(this);
    edDataRecebimento->setObjectName(QStringLiteral("edDataRecebimento"));
    edDataRecebimento->setData(true);
    edDataRecebimento->setMaxLength(10);
    btnConfirmar = new TBitBtnZk(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto* lay = new QHBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("Data do Recebimento:"), this);
    rotulo->setBuddy(edDataRecebimento);  // names the field in its refusal
    lay->addWidget(rotulo);
    lay->addWidget(edDataRecebimento);
    lay->addWidget(btnConfirmar);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] {
        const QDate d = edDataRecebimento->dataDigitada();
        // Returning before done() keeps the dialog open with the field focused, and
        // DataRecebimento is left untouched by a date that cannot be read.
        if (!d.isValid()) {
            zk::recusaCampo(edDataRecebimento, QStringLiteral("Digite uma data válida."));
            edDataRecebimento->setFocus();
            return;
        }
        // Stored before the dialog ends, because the callers read this member, not the field, once
        // showModal returns.
        DataRecebimento = d;
        done(QDialog::Accepted);
    });
}

void TfTelaDataRecebimentoLancamentoCartoes::formShow() {
    // One dialog serves both receiving actions, so the field goes back to today instead of keeping
    // the date typed the time before.
    edDataRecebimento->setText(QDate::currentDate().toString(zk::FormatoData));
    edDataRecebimento->setFocus();
}

const cadastro::Definicao& DefinicaoLancamentosCartoes() {
    using cadastro::Caixa;
    using cadastro::Escolha;
    // The status letters are A for open, P for received and C for cancelled; the same three appear
    // in the boxes, the colours, the totals and the refusals, so a new one has to be added to
    // each. Received rows have no colour of their own. New and edit are switched off, which is why
    // the constructor can pass no entry form.
    static const cadastro::Definicao d{
        .tabela = "lancamentos_cartoes",
        .chave = "id_lancamento_cartao",
        .consulta = TdmLancamentosCartoes::kSqlLista,
        .colunas = {{QStringLiteral("DATA"), {}, 90},
                    {QStringLiteral("SITUACAO_EXTENSO"), {}, 85},
                    {QStringLiteral("DATA_PAGAMENTO"), {}, 95},
                    {QStringLiteral("DOCUMENTO"), {}, 90},
                    {QStringLiteral("NOME_CARTAO"), {}, 220},
                    {QStringLiteral("VALOR"), {}, 100},
                    {QStringLiteral("TARIFAS"), {}, 100},
                    {QStringLiteral("VALOR_LIQUIDO"), {}, 110}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.excluir = QStringLiteral("03.12.04")},
        .aposGravar = cadastro::AposGravar::Espelha,
        .textos =
            {
                .tituloLista = QStringLiteral("Lançamentos de Cartões/Convênios"),
                .selecioneExcluir =
                    QStringLiteral("É necessário selecionar o lançamento que deseja excluir"),
                .confirmaExclusao = QStringLiteral("Deseja realmente excluir esse lançamento ?"),
                .excluido = QStringLiteral("Lançamento excluído com sucesso."),
                .falhaExcluir = QStringLiteral(
                    "Não foi possível excluir o lançamento de cartão/convênio.{erro}"),
            },
        .ganchos = {
            .condicaoLista =
                [](const cadastro::TfManutCadastro& f) {
                    // This condition and the parameter below must follow the same test. With card
                    // 7 chosen the query gets "lan.id_cartao = :id_cartao" and the value 7; with
                    // -1, for all cards, it gets neither. The cast requires that this definition
                    // be used with TfManutLancamentosCartoes alone.
                    return static_cast<const TfManutLancamentosCartoes&>(f).cartaoEscolhido() > 0
                               ? QStringLiteral("lan.id_cartao = :id_cartao")
                               : QString();
                },
            .parametrosLista =
                [](const cadastro::TfManutCadastro& f) {
                    const qint64 cartao =
                        static_cast<const TfManutLancamentosCartoes&>(f).cartaoEscolhido();
                    std::vector<std::pair<QString, db::Value>> p;
                    // Added only along with its placeholder: a value for a name the query does not
                    // contain, or a placeholder left without a value, would make the two hooks
                    // disagree.
                    if (cartao > 0) p.emplace_back(QStringLiteral("id_cartao"), cartao);
                    return p;
                },
            .exclui =
                [](qint64 id, db::Connection& c) {
                    // The writer tells its jobs apart by this word; the buttons below call it with
                    // "Cancelar" and "Excluir_Recebimento", so the spelling matters.
                    TdmLancamentosCartoes::ExcluirCancelar(id, QStringLiteral("Excluir"), c);
                },
            .logExclusao = [](const cadastro::TfManutCadastro&,
                              const cadastro::Registro&) { return QString(); },
        },
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("lan.data"),
                .diasAtras = 30,
                .colunaCaixas = QStringLiteral("lan.situacao"),
                .caixas = {Caixa{QStringLiteral("Abertos"), QStringLiteral("cbAbertos"),
                                 QStringLiteral("A")},
                           Caixa{QStringLiteral("Recebidos"), QStringLiteral("cbRecebidos"),
                                 QStringLiteral("P")},
                           Caixa{QStringLiteral("Cancelados"), QStringLiteral("cbCancelados"),
                                 QStringLiteral("C")}},
                .escolhas = {Escolha{QStringLiteral("Data de Emissão"),
                                     {},
                                     QStringLiteral("lan.data"),
                                     QStringLiteral("rbData")},
                             Escolha{QStringLiteral("Data do Recebimento"),
                                     {},
                                     QStringLiteral("lan.data_pagamento"),
                                     QStringLiteral("rbDataPagamento")}},
                .tituloEscolhas = QStringLiteral("Filtrar Por"),
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("A"), QColor(0, 128, 0)}},
                .primeiroAcesso = &AmbienteListas::AMB_LancamentosCartoes_PrimeiroAcessoManut,
            },
        .lista = {.temNovo = false, .temAlterar = false},
    };
    return d;
}

// The three boxes are taken by position from the period panel, in the order the definition lists
// them: open, received, cancelled. Reordering them there without changing the indexes here would
// leave each member pointing at another status.
TfManutLancamentosCartoes::TfManutLancamentosCartoes(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoLancamentosCartoes(),
                                DmLancamentosCartoes().CdsLancamentosCartoes, nullptr, parent),
      cbAbertos(periodo->caixas[0]),
      cbRecebidos(periodo->caixas[1]),
      cbCancelados(periodo->caixas[2]),
      cbCartoes(new TComboBoxZk(this)),
      dataRecebimento(new TfTelaDataRecebimentoLancamentoCartoes(this)) {
    setObjectName(QStringLiteral("fManutLancamentosCartoes"));
    grid->setObjectName(QStringLiteral("dbgLancamentosCartoes"));
    grid->setStriped(true);
    // The overload with flags is needed: setParent with a parent alone clears the window flags and
    // would turn the dialog into a child drawn inside the list. Qt::Window keeps it a window of
    // its own, still owned by this screen.
    dataRecebimento->setParent(this, dataRecebimento->windowFlags() | Qt::Window);
    cbCartoes->setObjectName(QStringLiteral("cbCartoes"));
    cbCartoes->setMinimumWidth(260);
    auto* cartao = new QHBoxLayout;
    cartao->addWidget(new QLabel(QStringLiteral("Cartão/Convênio:"), this));
    cartao->addWidget(cbCartoes);
    cartao->addStretch(1);
    insereAcimaDoFiltro(cartao);

    btnReceber = adicionaBotao("btnReceber", QStringLiteral("Receber"));
    btnReceberTodos = adicionaBotao("btnReceberTodos", QStringLiteral("Receber Todos"));
    btnCancelar = adicionaBotao("btnCancelar", QStringLiteral("Cancelar"));
    btnExcluirSoRecebimento =
        adicionaBotao("btnExcluirSoRecebimento", QStringLiteral("Excluir Somente o Recebimento"));
    // btnExcluir comes from the base, so the buttons are put in order only after the others exist;
    // this places it between the cancel and the undoing of a receipt.
    ordenaBotoes({btnReceber, btnReceberTodos, btnCancelar, btnExcluir, btnExcluirSoRecebimento});

    // The labels come back in the order of these pairs, and the four assignments below rely on it.
    const auto t = finance::GrupoTotais(*this, {{"Abertos", "lbTotalAbertos"},
                                                {"Recebidos", "lbTotalRecebidos"},
                                                {"Cancelados", "lbTotalCancelados"},
                                                {"Total", "lbTotal"}});
    lbTotalAbertos = t[0];
    lbTotalRecebidos = t[1];
    lbTotalCancelados = t[2];
    lbTotal = t[3];
    resize(1100, 620);

    // A new read or a delete changes the rows without passing through the actions below, so both
    // signals lead to the totals. The actions that mark a single row call CalculaTotais
    // themselves.
    connect(this, &TfManutCadastro::filtrado, this, &TfManutLancamentosCartoes::CalculaTotais);
    connect(this, &TfManutCadastro::excluido, this, &TfManutLancamentosCartoes::CalculaTotais);
    connect(btnReceber, &QPushButton::clicked, this, [this] { btnReceberClick(); });
    connect(btnReceberTodos, &QPushButton::clicked, this, [this] { btnReceberTodosClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnExcluirSoRecebimento, &QPushButton::clicked, this,
            [this] { btnExcluirSoRecebimentoClick(); });
    // The card chosen is the query's: the cards as they stand at each read of the rows.
    ganchosTela.antesDeLer = [this] { abreCdsCartoes(); };
}

// Gives -1 both when the box has no item yet, before the first read, and when the blank item is
// chosen, whose data is -1. The definition's hooks read either as no filter by card.
qint64 TfManutLancamentosCartoes::cartaoEscolhido() const {
    return cbCartoes->currentIndex() < 0 ? -1 : cbCartoes->currentData().toLongLong();
}

// Runs ahead of each read of the rows, through antesDeLer, so that the box offers the current
// cards and the query still gets the card chosen before. The choice is saved first because
// refilling the box loses it.
void TfManutLancamentosCartoes::abreCdsCartoes() {
    // Never read yet: every card.
    const qint64 antes = cartaoEscolhido();
    db::DataSet& c = *DmLancamentosCartoes().CdsCartoes;
    // Closed first so that the open below reads the cards again instead of keeping the rows of an
    // earlier read.
    c.close();
    // The cards shown are replaced only by a read that went through.
    c.open();
    // The names and ids are gathered apart from the box, so an exception while reading leaves its
    // items and its choice as they were.
    std::vector<std::pair<QString, qint64>> cartoes;
    for (c.first(); !c.eof(); c.next())
        cartoes.emplace_back(c.field(QStringLiteral("NOME")).asString(),
                             qint64(c.field(QStringLiteral("ID_CARTAO")).value().toInt()));
    c.close();
    cbCartoes->clear();
    for (const auto& [nome, id] : cartoes) cbCartoes->addItem(nome, id);
    cbCartoes->addItem(QString(), qint64(-1));  // every card
    // The card is looked for by id, since its position may have changed. If 7 was chosen and now
    // stands at index 2, index 2 is set; if it is gone, findData gives -1 and the last item, the
    // blank one, is taken. An earlier choice of all cards finds that blank item by its own -1.
    const int i = cbCartoes->findData(antes);
    cbCartoes->setCurrentIndex(i >= 0 ? i : cbCartoes->count() - 1);
}

void TfManutLancamentosCartoes::CalculaTotais() {
    // The sums follow the order of the letters given, with the overall total after them: t[0]
    // open, t[1] received, t[2] cancelled, t[3] all. Changing the order of the letters means
    // changing the labels below.
    const std::vector<db::Currency> t = finance::TotaisPorSituacao(
        lista(), {QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("C")});
    lbTotalAbertos->setText(report::currencyText(t[0]));
    lbTotalRecebidos->setText(report::currencyText(t[1]));
    lbTotalCancelados->setText(report::currencyText(t[2]));
    lbTotal->setText(report::currencyText(t[3]));
}

// Gives the key of the current row when the action may go on, and 0 when it may not. The tests run
// in the order permission, row, status, and the messages for a missing row or a barred status are
// shown here, so a caller that gets 0 just returns. Zero also stands for no current row and so
// cannot serve as a key.
qint64 TfManutLancamentosCartoes::linhaParaAcao(
    const QString& permissao, const QString& semLinha,
    const std::vector<std::pair<QString, QString>>& recusasPorSituacao) {
    if (!TemPermissao(permissao, true)) return 0;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(semLinha);
        return 0;
    }
    // Trimmed because the letter may come padded with spaces, and "C " would then pass a test
    // meant to stop "C".
    const QString s = lista().field(QStringLiteral("SITUACAO")).asString().trimmed();
    // Statuses not listed pass. Undoing a receipt bars C and A, so of the three statuses only P
    // goes on; cancelling bars only C, so both an open and a received entry may be cancelled.
    for (const auto& [letra, recusa] : recusasPorSituacao)
        if (s == letra) {
            ExibeMensagem(recusa);
            return 0;
        }
    return id;
}

// Runs the work in one transaction and turns any standard exception into a message and false.
// Callers must stop on false, before marking rows or telling a success, or the list would show
// what the database does not hold.
bool TfManutLancamentosCartoes::executa(const QString& falha,
                                        const std::function<void(db::Connection&)>& trabalho) {
    try {
        // The work is given the transaction's own connection and has to write through it, so that
        // its steps stand or fall together.
        db::transact(db::Connection::instance(),
                     [&](db::Transaction& t) { trabalho(t.connection()); });
        return true;
    } catch (const std::exception& e) {
        core::ExibeFalha(lcFinanceiro(), core::Onde(this), falha, e);
        return false;
    }
}

void TfManutLancamentosCartoes::btnReceberClick() {
    const qint64 id = linhaParaAcao(
        QStringLiteral("03.12.01"),
        QStringLiteral("É necessário selecionar o lançamento que deseja pagar."),
        {{QStringLiteral("C"),
          QStringLiteral("O lançamento não pode ser recebido pois está cancelado.")}});
    if (id == 0) return;
    dataRecebimento->showModal();
    const QDate data = dataRecebimento->DataRecebimento;
    if (!executa(
            QStringLiteral("Não foi possível receber o lançamento de cartão/convênio."),
            [&](db::Connection& c) { TdmLancamentosCartoes::PagaLancamentoCartao(id, data, c); }))
        return;
    // MarcaLinha is given no key, so the entry must be the current row before it is marked.
    lista().locate(QStringLiteral("ID_LANCAMENTO_CARTAO"), id);
    // Status letter, its wording and the date are set together, as the query would return them,
    // which spares a new read. The row stays in view until the next read even if the box for
    // received entries is not ticked.
    finance::MarcaLinha(lista(), {{QStringLiteral("SITUACAO"), QStringLiteral("P")},
                                  {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Recebido")},
                                  {QStringLiteral("DATA_PAGAMENTO"), data}});
    CalculaTotais();
    ExibeMensagem(QStringLiteral("Lançamento recebido com sucesso."));
}

void TfManutLancamentosCartoes::btnReceberTodosClick() {
    if (!TemPermissao(QStringLiteral("03.12.02"), true)) return;
    db::DataSet& l = lista();
    // A list not yet opened has no rows to count, so that is tested first; either case ends before
    // the date is asked.
    if (!l.isActive() || l.recordCount() == 0) {
        ExibeMensagem(kNenhumAReceber);
        return;
    }
    dataRecebimento->showModal();
    const QDate data = dataRecebimento->DataRecebimento;
    // Brings in the rows the grid has not fetched yet; without it the loop could miss open entries
    // further down the list.
    l.fetchAll();
    std::vector<qint64> abertos;
    const int chave = l.indexOf(QStringLiteral("ID_LANCAMENTO_CARTAO"));
    const int situacao = l.indexOf(QStringLiteral("SITUACAO"));
    // The rows are read by index, which leaves the current row where it is. The keys of the open
    // ones are collected before anything is written: statuses A, P, A, C give two keys, and the
    // received and cancelled entries are left alone.
    for (int r = 0; r < l.recordCount(); ++r)
        if (l.valueAt(r, situacao).toString().trimmed() == QLatin1String("A"))
            abertos.push_back(l.valueAt(r, chave).toInt());
    if (abertos.empty()) {
        ExibeMensagem(kNenhumAReceber);
        return;
    }
    if (!executa(QStringLiteral("Não foi possível receber os lançamentos de cartões/convênios."),
                 [&](db::Connection& c) {
                     // All the entries are paid in a single transaction with the same date. If the
                     // third of five fails, the first two are undone with it and the list stays as
                     // it was.
                     for (const qint64 id : abertos)
                         TdmLancamentosCartoes::PagaLancamentoCartao(id, data, c);
                 }))
        return;
    // Many rows may have changed, so the query is run again instead of marking them one by one.
    repeteConsulta();
    ExibeMensagem(QStringLiteral("Lançamentos recebidos com sucesso."));
}

void TfManutLancamentosCartoes::btnCancelarClick() {
    const qint64 id =
        linhaParaAcao(QStringLiteral("03.12.03"),
                      QStringLiteral("É necessário selecionar o lançamento que deseja cancelar."),
                      {{QStringLiteral("C"), QStringLiteral("O lançamento já está cancelado.")}});
    // The question is asked only when the row passed the checks, as the second test is not
    // evaluated for an id of 0. Any answer other than yes leaves the entry alone.
    if (id == 0 ||
        PerguntaSimNao(QStringLiteral("Deseja realmente cancelar esse lançamento ?")) != ui::mrYes)
        return;
    if (!executa(QStringLiteral("Não foi possível cancelar o lançamento de cartão/convênio."),
                 [&](db::Connection& c) {
                     TdmLancamentosCartoes::ExcluirCancelar(id, QStringLiteral("Cancelar"), c);
                 }))
        return;
    // Made current again after the question and the writing, as the marks go to whichever row is
    // current.
    lista().locate(QStringLiteral("ID_LANCAMENTO_CARTAO"), id);
    finance::MarcaLinha(lista(),
                        {{QStringLiteral("SITUACAO"), QStringLiteral("C")},
                         {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Cancelado")}});
    CalculaTotais();
    ExibeMensagem(QStringLiteral("Lançamento cancelado com sucesso."));
}

// Takes back the receipt and keeps the entry, which returns to open. Each barred status has its
// own explanation: a cancelled entry and an open one both lack a receipt, for different reasons.
void TfManutLancamentosCartoes::btnExcluirSoRecebimentoClick() {
    const qint64 id = linhaParaAcao(
        QStringLiteral("03.12.05"),
        QStringLiteral("É necessário selecionar o lançamento que deseja excluir o recebimento."),
        {{QStringLiteral("C"),
          QStringLiteral("O lançamento está cancelado, um lançamento cancelado não tem "
                         "recebimento.")},
         {QStringLiteral("A"),
          QStringLiteral("O lançamento está em aberto, uma lançamento em aberto não tem nenhum "
                         "recebimento para excluir.")}});
    if (id == 0 || PerguntaSimNao(QStringLiteral(
                       "Deseja realmente excluir o recebimento desse lançamento ?")) != ui::mrYes)
        return;
    if (!executa(QStringLiteral("Não foi possível excluir o recebimento do lançamento de "
                                "cartão/convênio."),
                 [&](db::Connection& c) {
                     TdmLancamentosCartoes::ExcluirCancelar(
                         id, QStringLiteral("Excluir_Recebimento"), c);
                 }))
        return;
    lista().locate(QStringLiteral("ID_LANCAMENTO_CARTAO"), id);
    // Undoes in the list what receiving marked: the letter goes from P to A, and the empty value
    // clears the payment date, which would otherwise stay on an open entry.
    finance::MarcaLinha(lista(), {{QStringLiteral("SITUACAO"), QStringLiteral("A")},
                                  {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Em Aberto")},
                                  {QStringLiteral("DATA_PAGAMENTO"), db::Value()}});
    CalculaTotais();
    ExibeMensagem(QStringLiteral("Recebimento excluído com sucesso."));
}
