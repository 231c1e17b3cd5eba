/*
 * Describes scheduled customer visits as a record definition and runs the list form built on it.
 * The definition holds the fields, query, texts, period filters and hooks; the constructor hands
 * it to the base form, whose panel and grid the form's own pointers then refer to. Creating,
 * changing and consulting open one reused entry form, while cancelling and marking as visited
 * write from the list in a transaction and then read the list again. Form and hooks share the
 * dataset of DmAgendamentosVisitas(), and several checks read its current row, so that row has to
 * be the selected visit. Printing is left to a function assigned from elsewhere.
 */
#include "registers/uManutAgendamentosVisitas.h"

#include <QDate>
#include <QPointer>

#include "core/Falha.h"
#include "core/Frases.h"
#include "core/Identificadores.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/CheckBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/Log.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "registers/CampoCodigo.h"
#include "registers/CamposCliente.h"
#include "registers/DataModuleAgendamentosVisitas.h"
#include "registers/uDadosAgendamentosVisitas.h"

namespace {

// A period row by seller or by customer, the kind's filter over `coluna`.
cadastro::LinhaPeriodo linha(const char* sufixo, const campocodigo::Tipo& tipo, const char* rotulo,
                             core::NomeSql tabela, core::NomeSql chave, const char* coluna) {
    // The key's name is used both inside the condition and as the bound parameter, so the two
    // cannot drift apart. For the seller row, a.id_vendedor and id_vendedor give "a.id_vendedor =
    // :id_vendedor".
    const QString param = chave.texto();
    // The lambda turns a typed code into the key of the given table. It copies tabela and chave,
    // because the filter can call it long after this function has returned.
    return {.sufixo = QString::fromLatin1(sufixo),
            .codigo = campocodigo::Filtro(
                tipo, QString::fromUtf8(rotulo),
                QString::fromLatin1(coluna) + QStringLiteral(" = :") + param, param,
                [=](qint64 c) { return core::RetornaIdPorCodigo(tabela, chave, c); },
                QStringLiteral("ManutAgendamentosVisitas"))};
}

// The seller of the typed code, unless none has it or it may not visit.
std::optional<cadastro::Registro> vendedorQueVisita(qint64 codigo, QString& recusa) {
    // Both phrases end in a colon so that the recorded reason can follow them: the first is for an
    // inactive seller, the second for a blocked one. The refusal goes out through recusa, and the
    // id_vendedor field below uses this function as its lookup.
    return campocodigo::ParaUso(
        campocodigo::Vendedor(), QString::number(codigo),
        QStringLiteral("O vendedor/funcionário está inativo, um vendedor/funcionário inativo não "
                       "pode gerar agendamentos de visitas, motivo da inatividade: "),
        QStringLiteral("O vendedor/funcionário está bloqueado, um vendedor/funcionário bloqueado "
                       "não pode gerar agendamentos de visitas, motivo da bloqueio: "),
        recusa);
}

}  // namespace

// Built on the first call and shared by reference afterwards, so the form and other callers see
// one definition. The conditions in periodo use the alias a of consulta (a.data, a.situacao,
// a.codigo), so renaming that alias means changing them too. The left joins keep a visit in the
// list even when its customer or seller row is not found.
const cadastro::Definicao& DefinicaoAgendamentosVisitas() {
    using cadastro::Caixa;
    // The states P, V and C are spelled out in several places that must agree: the options of
    // situacao, the CASE of consulta, the filter boxes, the row colours, recusaAlterar and
    // btnVisitadoClick. A new state has to be added to each of them. Pending visits have no colour
    // entry, cancelled ones are red and visited ones green.
    static const cadastro::Definicao d{
        .tabela = "agendamentos_visitas",
        .chave = "id_agendamento_visita",
        .codigo = cadastro::Codigo{.tamanho = 6,
                                   .obrigatorio = QStringLiteral(
                                       "O campo do código precisa ser preenchido, preencha o "
                                       "campo do código e tente novamente."),
                                   .emUso = QStringLiteral(
                                       "O código digitado pertence a outro agendamento de visita "
                                       "já cadastrado, tente outro código."),
                                   .trocaEmAlterar = false,
                                   .lugar = {.linha = 0, .colunaGrade = 0}},
        .campos = {{.coluna = "data",
                    .rotulo = QStringLiteral("Data"),
                    .tipo = cadastro::Campo::Tipo::DataRequerida,
                    .obrigatorio = QStringLiteral(
                        "Data inválida, digite uma data válida no formato: dd/mm/aaaa"),
                    .lugar = {.linha = 0, .colunaGrade = 1},
                    .objeto = QStringLiteral("edData")},
                   {.coluna = "hora",
                    .rotulo = QStringLiteral("Horário"),
                    .tamanho = 8,
                    .caixaAlta = false,
                    .obrigatorio = QStringLiteral("O campo do horário deve ser preenchido, "
                                                  "preencha o campo do horário e tente novamente."),
                    .confere = [](const db::Value& v, qint64) -> QString {
                        // An empty result means the time is accepted, and any text is the message
                        // to show. A missing time is the business of obrigatorio, which
                        // ordemValidacao places first, so this check comes last and deals with the
                        // form only.
                        if (LeHora(v.toString())) return {};
                        return QStringLiteral(
                            "Hora inválida, a hora deve estar no formato: "
                            "HH:MM, exemplo: 12:00, 13:20, 05:30.");
                    },
                    .confereAoSair = false,
                    .lugar = {.linha = 0, .colunaGrade = 2},
                    .objeto = QStringLiteral("edHora"),
                    .mostra =
                        [](const db::Value& v) {
                            // A null time shows as an empty edit instead of an invalid time's
                            // text. Seconds are dropped: 13:20:45 shows as 13:20.
                            return v.isNull() ? QString()
                                              : v.toTime().toString(QStringLiteral("hh:mm"));
                        }},
                   {.coluna = "situacao",
                    .rotulo = QStringLiteral("Situação"),
                    .tipo = cadastro::Campo::Tipo::Opcoes,
                    .opcoes = {{"Pendente", "P"}, {"Visitado", "V"}, {"Cancelado", "C"}},
                    .lugar = {.linha = 0, .colunaGrade = 3},
                    .objeto = QStringLiteral("cbSituacao")},
                   {.coluna = "id_vendedor",
                    .rotulo = QStringLiteral("Vendedor/Funcionário"),
                    .referencia = campocodigo::Referencia(
                        campocodigo::Vendedor(), "vendedores", "id_vendedor", &vendedorQueVisita,
                        QStringLiteral("DadosAgendamentosVisitas")),
                    .lugar = {.linha = 1, .colunaGrade = 0, .colunasGrade = 4}},
                   {.coluna = "id_cliente",
                    .rotulo = QStringLiteral("Cliente"),
                    .obrigatorio =
                        QStringLiteral("O campo do código do cliente precisa ser "
                                       "preenchido, preencha o campo e tente novamente."),
                    .referencia = ReferenciaCliente(
                        QStringLiteral("O cliente está inativo, um cliente inativo não pode gerar "
                                       "agendamentos de visitas, motivo da inatividade:"),
                        QStringLiteral("O cliente está bloqueado, um cliente bloqueado não pode "
                                       "gerar agendamentos de visitas, motivo do bloqueio:"),
                        QStringLiteral("DadosAgendamentosVisitas")),
                    .lugar = {.linha = 2, .colunaGrade = 0, .colunasGrade = 4}},
                   {.coluna = "observacoes",
                    .rotulo = QStringLiteral("Observações"),
                    .tipo = cadastro::Campo::Tipo::Memo,
                    .caixaAlta = false,
                    .lugar = {.linha = 6, .colunaGrade = 0, .colunasGrade = 4},
                    .objeto = QStringLiteral("edObservacoes")}},
        .consulta = QStringLiteral(
            "SELECT a.id_agendamento_visita,a.codigo, a.data, a.hora, a.id_vendedor, "
            "a.id_cliente, a.observacoes, a.situacao, c.codigo AS codigo_cliente, c.nome AS "
            "nome_cliente, v.codigo AS codigo_vendedor, v.nome AS nome_vendedor, CASE a.situacao "
            "WHEN 'P' THEN 'Pendente ' WHEN 'V' THEN 'Visitado ' WHEN 'C' THEN 'Cancelado'END AS "
            "situacao_extenso FROM agendamentos_visitas a LEFT JOIN clientes c ON (a.id_cliente "
            "= c.id_cliente) LEFT JOIN vendedores v ON (a.id_vendedor = v.id_vendedor) "),
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                    {QStringLiteral("SITUACAO_EXTENSO"), QStringLiteral("Situação")},
                    {QStringLiteral("DATA"), QStringLiteral("Data")},
                    {QStringLiteral("HORA"), QStringLiteral("Hora")},
                    {QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Cód.Cli.")},
                    {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Nome do Cliente"), 260},
                    {QStringLiteral("CODIGO_VENDEDOR"), QStringLiteral("Cód.Ven.")},
                    {QStringLiteral("NOME_VENDEDOR"), QStringLiteral("Vendedor/Funcionário"), 200}},
        .colunaOrdemInicial = QStringLiteral("DATA"),
        .permissoes = {.novo = QStringLiteral("01.18.01"),
                       .alterar = QStringLiteral("01.18.02"),
                       .consultar = QStringLiteral("01.18.05"),
                       .excluir = QStringLiteral("01.18.06")},
        .intervaloStatus = 5000,
        .substantivo = cadastro::Substantivo{QStringLiteral("agendamento de visita"),
                                             QStringLiteral("agendamentos de visitas"),
                                             cadastro::Estilo::Movimento},
        .textos =
            {
                .tituloNovo = QStringLiteral("Novo Agendamento de Visita"),
                .confirmaExclusao =
                    QStringLiteral("Deseja realmente excluir esse agendamento de visita ?"),
                .naoEncontrado = QStringLiteral("Agendamento de visitas não encontrado, "
                                                "provavelmente já foi excluído."),
                .cadastradoRenumerado = QStringLiteral(
                    "Agendamento de visita cadastrado com sucesso, o código {CODIGO:digitado} "
                    "já "
                    "estava sendo utilizado por outro agendamento, geramos um novo código, o "
                    "código:{CODIGO}"),
                .alterado = QStringLiteral("Agendamento alterado com sucesso."),
                .falhaCadastrar =
                    QStringLiteral("Não foi possível incluir o novo agendamento, mensagem:{erro}"),
                .falhaAlterar =
                    QStringLiteral("Não foi possível alterar o agendamento, mensagem:{erro}"),
                .falhaExcluir =
                    QStringLiteral("Não foi possível excluir o agendamento, mensagem:{erro}"),
                .logNovo = QStringLiteral("Novo agendamemto de visita, código:{CODIGO}"),
                .logAlterado =
                    QStringLiteral("Alteração de agendamemto de visita, código:{CODIGO:antigo}"),
                .logExcluido = QStringLiteral("Agendamento de visita excluído, código:{CODIGO}"),
            },
        .ganchos = {
            .recusaAlterar = [](qint64) -> std::optional<QString> {
                // Reads the state from the list's current row and ignores the id it is given, so
                // the list must stand on the visit to be changed. The list may be older than the
                // database, which is why antesDeEscrever checks again when the change is saved.
                const QString s = DmAgendamentosVisitas()
                                      .CdsAgendamentosVisitas->field(QStringLiteral("SITUACAO"))
                                      .asString()
                                      .trimmed();
                if (s == QLatin1String("C"))
                    return QStringLiteral(
                        "Agendamento cancelado, um agendamento "
                        "cancelado não pode ser alterado");
                if (s == QLatin1String("V"))
                    return QStringLiteral("Agendamento já visitado, não pode ser alterado.");
                // No value means no refusal. P ends here, and so does any state other than C and
                // V.
                return std::nullopt;
            },
            // The data module's own checks of the key and the visit's state.
            .antesDeExcluir = [](qint64 id,
                                 db::Connection& c) { TdmAgendamentosVisitas::Exclui(id, c); },
            .valoresIniciais =
                [](cadastro::Registro& r) { r[QStringLiteral("DATA")] = QDate::currentDate(); },
            // Only a pending visit changes, read under its lock.
            .antesDeEscrever =
                [](const cadastro::Registro&, cadastro::ModoEntrada modo, qint64 id,
                   db::Connection& c) {
                    // Only a change has a stored visit whose state matters. Nothing is returned to
                    // the caller, so a refusal by ConfereAlteravel can stop the write only as an
                    // exception.
                    if (modo == cadastro::ModoEntrada::Alterar)
                        TdmAgendamentosVisitas::ConfereAlteravel(id, c);
                },
        },
        // The time's emptiness is told first, its form after the customer, seller and date.
        .ordemValidacao = {QStringLiteral("HORA"), QStringLiteral("ID_CLIENTE"),
                           QStringLiteral("ID_VENDEDOR"), QStringLiteral("DATA"),
                           QStringLiteral("HORA:confere")},
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("a.data"),
                .linhas = {linha("V", campocodigo::Vendedor(), "Vendedor/Funcionário", "vendedores",
                                 "id_vendedor", "a.id_vendedor"),
                           linha("C", campocodigo::Cliente(), "Cliente", "clientes", "id_cliente",
                                 "a.id_cliente")},
                .colunaCaixas = QStringLiteral("a.situacao"),
                .caixas = {Caixa{QStringLiteral("Pendentes"), QStringLiteral("cbPendentes"),
                                 QStringLiteral("P")},
                           Caixa{QStringLiteral("Cancelados"), QStringLiteral("cbCancelados"),
                                 QStringLiteral("C"), false},
                           Caixa{QStringLiteral("Visitados"), QStringLiteral("cbVisitados"),
                                 QStringLiteral("V"), false}},
                .busca =
                    cadastro::BuscaRapida{
                        .condicao = QStringLiteral("a.codigo = :codigo"),
                        .parametro = QStringLiteral("codigo"),
                        .nenhum = QStringLiteral("Nenhum agendamento de visitas com esse código.")},
                .colunaCor = QStringLiteral("SITUACAO"),
                .cores = {{QStringLiteral("C"), QColor(Qt::red)},
                          {QStringLiteral("V"), QColor(0, 128, 0)}},
                .ocultosNoLembrete = {QStringLiteral("btnNovo"), QStringLiteral("btnAlterar"),
                                      QStringLiteral("btnCancelar"), QStringLiteral("btnExcluir"),
                                      QStringLiteral("btnVisitado"),
                                      QStringLiteral("btnConsultar")},
                .ordemLembrete = QStringLiteral("HORA"),
            },
        .lista = {.temConsultar = true},
    };
    return d;
}

// One slot for the whole program: the caller assigns the print function through the returned
// reference, and the form reads it through the same call. It starts empty, and calling an empty
// std::function throws, so test it before each use.
std::function<void(qint64)>& TfManutAgendamentosVisitas::GeraAgendamentoVisita() {
    static std::function<void(qint64)> f;
    return f;
}

// The base is constructed first and creates periodo and grid, which is what lets the initialisers
// copy pointers out of them. The indexes follow the order in the definition: linhas[0] is the
// seller row and linhas[1] the customer row, while caixas holds pending, cancelled and visited.
// Reordering them there without changing this list would silently tie the members to the wrong
// controls.
TfManutAgendamentosVisitas::TfManutAgendamentosVisitas(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoAgendamentosVisitas(),
                                DmAgendamentosVisitas().CdsAgendamentosVisitas, nullptr, parent),
      cbPendentes(periodo->caixas[0]),
      cbCancelados(periodo->caixas[1]),
      cbVisitados(periodo->caixas[2]),
      edDataInicialV(periodo->linhas[0].inicial),
      edDataFinalV(periodo->linhas[0].final),
      edCodVen(periodo->linhas[0].codigo),
      edNomeVen(periodo->linhas[0].nome),
      btnBVen(periodo->linhas[0].busca),
      btnFiltrarV(periodo->linhas[0].filtrar),
      edDataInicialC(periodo->linhas[1].inicial),
      edDataFinalC(periodo->linhas[1].final),
      edCodCli(periodo->linhas[1].codigo),
      edNomeCli(periodo->linhas[1].nome),
      btnBCli(periodo->linhas[1].busca),
      btnFiltrarC(periodo->linhas[1].filtrar),
      edBuscaCodigo(periodo->edBusca),
      btnBCodigo(periodo->btnBusca),
      dbgAgendamentosVisitas(grid) {
    setObjectName(QStringLiteral("fManutAgendamentosVisitas"));
    grid->setObjectName(QStringLiteral("dbgAgendamentosVisitas"));
    grid->setStriped(true);
    // The three button members have no value until these calls, so they come before the ordering,
    // the connections and the hooks that use them. The names of the first two also appear in
    // ocultosNoLembrete, and a rename must reach both places.
    btnCancelar = adicionaBotao("btnCancelar", QStringLiteral("Cancelar"));
    btnVisitado = adicionaBotao("btnVisitado", QStringLiteral("Visitado"));
    btnImprimir = adicionaBotao("btnImprimir", QStringLiteral("Imprimir"));
    // Places the added buttons among those inherited from the base form; without it the sequence
    // would depend on the order of creation.
    ordenaBotoes(
        {btnNovo, btnAlterar, btnCancelar, btnExcluir, btnVisitado, btnConsultar, btnImprimir});
    resize(1100, 600);
    // The form is the context object of these connections, so Qt drops them when it is destroyed
    // and no lambda runs with a dead this.
    connect(btnCancelar, &QAbstractButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnVisitado, &QAbstractButton::clicked, this, [this] { btnVisitadoClick(); });
    connect(btnImprimir, &QAbstractButton::clicked, this, [this] { btnImprimirClick(); });
    // Tested each time the hook runs and not once at construction, so a print function assigned
    // after the form was created still enables the button.
    ganchosTela.antesDeMostrar = [this] { btnImprimir->setEnabled(bool(GeraAgendamentoVisita())); };
    ganchosTela.aposMostrar = [this] { edDataInicialV->setFocus(); };
    // Opens the shared entry form in the requested mode. Only a change then looks up the row again
    // by its key, since the hooks set in entrada() can repeat the query and lose the list's
    // position.
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada modoEntrada, qint64 id) {
        entrada().abre(modoEntrada, id);
        if (modoEntrada == cadastro::ModoEntrada::Alterar)
            DmAgendamentosVisitas().CdsAgendamentosVisitas->locate(
                QStringLiteral("ID_AGENDAMENTO_VISITA"), id);
    };
}

// Creates the entry form on first use and returns the same one afterwards, so its hooks are set
// only once. The pointer is not cleared anywhere here, so the entry form must not be deleted while
// this form can still open it.
TfDadosAgendamentosVisitas& TfManutAgendamentosVisitas::entrada() {
    if (!entrada_) {
        entrada_ = new TfDadosAgendamentosVisitas(this);
        // A widget with a parent is normally drawn inside it; Qt::Window makes this one a window
        // of its own while keeping the parent.
        entrada_->setWindowFlags(entrada_->windowFlags() | Qt::Window);
        // A change that failed may have met a visit changed meanwhile: the list reads again.
        entrada_->ganchosTela.aposFalhar = [this] {
            // A failed inclusion changed no row of the list, so only a failed change repeats the
            // query.
            if (entrada_->modo == cadastro::ModoEntrada::Alterar) repeteConsulta();
        };
        // The close result is ignored. AlterouDB decides, so closing without a database change
        // spares the query and leaves the list as it was.
        entrada_->ganchosTela.aoFechar = [this](int) {
            if (entrada_->AlterouDB) repeteConsulta();
        };
    }
    return *entrada_;
}

// Reads from whatever row the shared dataset stands on, not from a given id. Callers check
// chaveAtual() first, so that there is a row. Trimming lets the result be compared with one-letter
// states even when the column pads them.
QString TfManutAgendamentosVisitas::campoAtual(const char* campo) const {
    return DmAgendamentosVisitas()
        .CdsAgendamentosVisitas->field(QString::fromLatin1(campo))
        .asString()
        .trimmed();
}

// Runs in a fixed order: permission, selection, confirmation, transaction, then the refreshed
// list. Unlike btnVisitadoClick it does not look at the state shown in the list; if Cancela
// refuses, its exception supplies the message.
void TfManutAgendamentosVisitas::btnCancelarClick() {
    // The base definition carries permission codes only for new, change, consult and delete. The
    // buttons added by this form check their own codes in their handlers.
    if (!TemPermissao(QStringLiteral("01.18.03"), true)) return;
    // Zero means that no visit is selected. The key is kept in a local because the query is
    // repeated below and the current row can then be another one.
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o agendamento de visita que deseja cancelar."));
        return;
    }
    // Any answer other than yes leaves before the database is touched.
    if (PerguntaSimNao(QStringLiteral("Deseja realmente cancelar esse agendamento de visita ?")) !=
        ui::mrYes)
        return;
    try {
        // Cancela works on the transaction's own connection. The log entry comes second, so a
        // cancellation that throws leaves no entry saying it was done, and an exception from
        // either step goes to the catch below.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            TdmAgendamentosVisitas::Cancela(id, t.connection());
            GeraLog(QStringLiteral("Agendamento de visita cancelado, código:") +
                    campoAtual("CODIGO"));
        });
    } catch (const std::exception& e) {
        // The failure is recorded for support and then told to the user with its cause. The return
        // keeps the success message from appearing and leaves the list as it was.
        core::RegistraFalha(lcCadastros(), QStringLiteral("Agendamento não cancelado"), e);
        ExibeMensagem(
            core::Frases({QStringLiteral("Não foi possível cancelar o agendamento, mensagem:"),
                          core::CausaFalha(e)}));
        return;
    }
    // The new state shows only after the query is repeated, and that can move the current row,
    // hence the search by the saved key. If the state boxes exclude cancelled visits, the row is
    // no longer in the list and the search finds nothing; the success message still appears.
    repeteConsulta();
    DmAgendamentosVisitas().CdsAgendamentosVisitas->locate(QStringLiteral("ID_AGENDAMENTO_VISITA"),
                                                           id);
    ExibeMensagem(QStringLiteral("Agendamento de visita cancelado com sucesso."));
}

// Follows the same path as btnCancelarClick but asks for no confirmation, and it tests the state
// in the list before opening a transaction.
void TfManutAgendamentosVisitas::btnVisitadoClick() {
    if (!TemPermissao(QStringLiteral("01.18.04"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(
            QStringLiteral("É necessário selecionar o agendamento de visita que deseja "
                           "alterar para visitado."));
        return;
    }
    // This is the list's copy of the state, used to answer at once for a cancelled or already
    // visited row. Any other value goes on to Visitado.
    const QString s = campoAtual("SITUACAO");
    if (s == QLatin1String("C")) {
        ExibeMensagem(
            QStringLiteral("Agendamento cancelado, um agendamento cancelado não pode ser "
                           "alterado para visitado."));
        return;
    }
    if (s == QLatin1String("V")) {
        ExibeMensagem(QStringLiteral("Agendamento já visitado."));
        return;
    }
    try {
        // The update and its log entry run in this order, so no entry is written when Visitado
        // throws. The code for the entry comes from the list's current row, which has not been
        // queried again yet.
        db::transact(db::Connection::instance(), [&](db::Transaction& t) {
            TdmAgendamentosVisitas::Visitado(id, t.connection());
            GeraLog(QStringLiteral("Agendamento de visita alterado para visitado, código:") +
                    campoAtual("CODIGO"));
        });
    } catch (const std::exception& e) {
        core::RegistraFalha(lcCadastros(), QStringLiteral("Situação do agendamento não alterada"),
                            e);
        ExibeMensagem(core::Frases(
            {QStringLiteral("Não foi possível alterar a situação do agendamento, mensagem:"),
             core::CausaFalha(e)}));
        return;
    }
    // The visit may have left the list if the visited box is off; otherwise the search puts the
    // cursor back on it.
    repeteConsulta();
    DmAgendamentosVisitas().CdsAgendamentosVisitas->locate(QStringLiteral("ID_AGENDAMENTO_VISITA"),
                                                           id);
    ExibeMensagem(QStringLiteral("Alterado para visitado com sucesso."));
}

// Checks permission and selection, then passes the visit's key to the assigned print function.
void TfManutAgendamentosVisitas::btnImprimirClick() {
    if (!TemPermissao(QStringLiteral("01.18.07"), true)) return;
    const qint64 id = chaveAtual();
    if (id == 0) {
        ExibeMensagem(QStringLiteral("É necessário selecionar o agendamento que deseja imprimir."));
        return;
    }
    // The disabled button is not enough of a guard, because this method is public and can be
    // called without a click. With no function assigned, nothing happens.
    if (GeraAgendamentoVisita()) GeraAgendamentoVisita()(id);
}
