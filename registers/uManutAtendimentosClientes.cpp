/*
 * Describes the records of customer attendances and runs the list form that shows them by period
 * and customer. The definition supplies fields, query, sort orders, texts and hooks to the base
 * form, which builds the filter row and grid that the form's pointers refer to. New, change and
 * consult go through one entry form, created on first use, and closing it after anything but a
 * consultation filters the list again. Before a change is written, a hook locks the stored row and
 * stops the save if the row is gone. Printing is passed to a function assigned from elsewhere.
 */
#include "registers/uManutAtendimentosClientes.h"

#include <QDate>
#include <QPointer>
#include <QTime>

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/cadastro/PainelPeriodo.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/CampoCodigo.h"
#include "registers/CamposCliente.h"
#include "registers/DataModuleAtendimentosClientes.h"
#include "registers/uDadosAgendamentosVisitas.h"
#include "registers/uDadosAtendimentosClientes.h"

namespace {

// The customer row of the list: a code of no customer leaves the name empty, without a word.
cadastro::FiltroCodigo filtroCliente() {
    // The parameter named in the condition and the one given after it must stay the same,
    // id_cliente, or the key found by the lambda would not reach the query.
    cadastro::FiltroCodigo f = campocodigo::Filtro(
        campocodigo::Cliente(), QStringLiteral("Cliente"),
        QStringLiteral("c.id_cliente = :id_cliente"), QStringLiteral("id_cliente"),
        [](qint64 codigo) { return core::RetornaIdPorCodigo("clientes", "id_cliente", codigo); },
        QStringLiteral("ManutAtendimentosClientes"));
    // An empty text is what keeps an unknown code silent, so this has to come after Filtro has
    // built the filter with its texts.
    f.naoEncontrado.clear();
    f.largura = 80;
    return f;
}

}  // namespace

// Built once, on the first call, and shared by reference. The sort entries use the names of
// consulta, the alias a and codigo_cliente or nome_cliente, so both must change together. DATA
// sorts by date and then time in the same direction, while the customer columns keep date and time
// ascending within each customer, whatever the chosen direction.
const cadastro::Definicao& DefinicaoAtendimentosClientes() {
    // The grid column DESCRICAO_LISTA is not among the columns consulta selects, so the dataset
    // itself has to supply it.
    static const cadastro::Definicao d{
        .tabela = "atendimentos_clientes",
        .chave = "id_atendimento_cliente",
        .campos = {{.coluna = "data",
                    .rotulo = QStringLiteral("Data"),
                    .tipo = cadastro::Campo::Tipo::DataRequerida,
                    .obrigatorio = QStringLiteral(
                        "Data inválida, digite uma data válida no formato: dd/mm/aaaa"),
                    .lugar = {.linha = 0, .colunaGrade = 0},
                    .objeto = QStringLiteral("edData")},
                   {.coluna = "hora",
                    .rotulo = QStringLiteral("Horário"),
                    .tamanho = 8,
                    .caixaAlta = false,
                    .obrigatorio = QStringLiteral("O campo do horário precisa ser preenchido, "
                                                  "preencha o campo do horário e tente novamente."),
                    .confere = [](const db::Value& v, qint64) -> QString {
                        // An empty result accepts the time. This runs last in ordemValidacao,
                        // after the missing time has already been told by obrigatorio.
                        if (LeHora(v.toString())) return {};
                        return core::MensagemHoraInvalida();
                    },
                    .confereAoSair = false,
                    .lugar = {.linha = 0, .colunaGrade = 1},
                    .objeto = QStringLiteral("edHora"),
                    // A new attendance starts at the current time.
                    .mostra =
                        [](const db::Value& v) {
                            // A null value gives the present time, so the edit is filled without
                            // any typing. The text has eight characters, as in 09:05:07, which is
                            // exactly the field's tamanho; a longer format would need a larger
                            // one.
                            return (v.isNull() ? QTime::currentTime() : v.toTime())
                                .toString(QStringLiteral("hh:mm:ss"));
                        }},
                   {.coluna = "id_cliente",
                    .rotulo = QStringLiteral("Cliente"),
                    .obrigatorio = QStringLiteral(
                        "O campo do código do cliente precisa ser preenchido, preencha o campo do "
                        "código do cliente e tente novamente."),
                    .referencia = ReferenciaCliente(
                        QStringLiteral("O cliente está inativo, um cliente inativo não pode gerar "
                                       "registro de atendimento, motivo da inatividade:"),
                        QStringLiteral("O cliente está bloqueado, um cliente bloqueado não pode "
                                       "gerar registro de atendimento, motivo do bloqueio:"),
                        QStringLiteral("DadosAtendimentosClientes")),
                    .lugar = {.linha = 1, .colunaGrade = 0, .colunasGrade = 4}},
                   {.coluna = "descricao",
                    .rotulo = QStringLiteral("Descrição do Atendimento"),
                    .tipo = cadastro::Campo::Tipo::Memo,
                    .lugar = {.linha = 5, .colunaGrade = 0, .colunasGrade = 4},
                    .objeto = QStringLiteral("edDescricao")}},
        .consulta = QStringLiteral(
            "SELECT a.id_atendimento_cliente, a.data, a.hora,a.id_cliente, a.descricao, c.codigo "
            "AS codigo_cliente, c.nome AS nome_cliente FROM atendimentos_clientes a LEFT OUTER "
            "JOIN clientes c ON (a.id_cliente = c.id_cliente) "),
        .colunas = {{QStringLiteral("DATA"), QStringLiteral("Data")},
                    {QStringLiteral("HORA"), QStringLiteral("Hora")},
                    {QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Cód.Cliente")},
                    {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Nome/R.Social do Cliente"),
                     250},
                    {QStringLiteral("DESCRICAO_LISTA"), {}, 420}},
        .permissoes = {.novo = QStringLiteral("01.21.01"),
                       .alterar = QStringLiteral("01.21.02"),
                       .consultar = QStringLiteral("01.21.03"),
                       .excluir = QStringLiteral("01.21.04")},
        .intervaloStatus = 5000,
        .substantivo =
            cadastro::Substantivo{QStringLiteral("registro de atendimento ao cliente"),
                                  QStringLiteral("registros de atendimentos aos clientes"),
                                  cadastro::Estilo::Principal},
        .textos =
            {
                .tituloNovo = QStringLiteral("Novo Registro de Atendimento ao Cliente"),
                .selecioneAlterar =
                    QStringLiteral("É necessário selecionar o registro que deseja alterar."),
                .selecioneConsultar =
                    QStringLiteral("É necessário selecionar o registro que deseja consultar."),
                .selecioneExcluir = QStringLiteral(
                    "Nenhum registro foi selecionado. Selecione o registro que deseja excluir e "
                    "clique no botão \"Excluir\"."),
                .confirmaExclusao = QStringLiteral("Confirma a exclusão deste atendimento ?"),
                .naoEncontrado = QStringLiteral("Registro de atendimento não encontrado, "
                                                "provavelmente já foi excluído."),
                .excluido = QStringLiteral("Atendimento excluído com sucesso."),
                .falhaCadastrar = QStringLiteral(
                    "Não foi possível cadastrar o registro de atendimento ao cliente. Tente "
                    "novamente, caso o problema persista entre em contato com o suporte técnico, "
                    "mensagem de erro:{erro}"),
                .falhaAlterar = QStringLiteral(
                    "Não foi possível alterar o registro de atendimento ao cliente. Tente "
                    "novamente, caso o problema persista entre em contato com o suporte técnico, "
                    "mensagem de erro:{erro}"),
                .falhaExcluir = QStringLiteral(
                    "Não foi possível excluir o atendimento, tente novamente. Mensagem:{erro}"),
                // {QUANDO} and {QUEM}: the date and time, and the customer's code and name, as
                // the entry form puts them in its record.
                .logNovo =
                    QStringLiteral("Novo registro de atendimento, data:{QUANDO},cliente:{QUEM}"),
                .logAlterado = QStringLiteral(
                    "Registro de atendimento alterado, data:{QUANDO}, cliente:{QUEM}"),
                .logExcluido =
                    QStringLiteral("Atendimento ao cliente {CODIGO_CLIENTE}/{NOME_CLIENTE}feito em "
                                   "{DATA}-{HORA} excluído"),
            },
        // A change finds its row still there, held until the save ends.
        .ganchos = {
            .valoresIniciais =
                [](cadastro::Registro& r) { r[QStringLiteral("DATA")] = QDate::currentDate(); },
            .antesDeEscrever =
                [](const cadastro::Registro&, cadastro::ModoEntrada modo, qint64 id,
                   db::Connection& c) {
                    // A new record has no stored row to look for, so only a change goes on to the
                    // query.
                    if (modo != cadastro::ModoEntrada::Alterar) return;
                    // SELECT 1 is enough, since only the row's existence and its lock matter. The
                    // query has to run on c, the connection of the save: on another one the lock
                    // would belong to a different transaction and would not protect the write.
                    db::Query q(QStringLiteral("SELECT 1 FROM atendimentos_clientes WHERE "
                                               "id_atendimento_cliente = :id WITH LOCK"),
                                c);
                    q.bind(QStringLiteral("id"), id);
                    q.exec();
                    // No row means that someone deleted the attendance while it was being edited.
                    // The exception stops the save here, before an update that would match
                    // nothing.
                    if (!q.next())
                        throw std::runtime_error("O registro de atendimento foi excluído.");
                }},
        // The customer's emptiness and the time's are told before the customer is looked up,
        // the date before the time is read.
        .ordemValidacao = {QStringLiteral("ID_CLIENTE"), QStringLiteral("HORA"),
                           QStringLiteral("ID_CLIENTE:confere"), QStringLiteral("DATA"),
                           QStringLiteral("HORA:confere")},
        .periodo =
            cadastro::Periodo{
                .coluna = QStringLiteral("a.data"),
                .linhas = {{.codigo = filtroCliente()}},
                .ordemBanco = {{QStringLiteral("DATA"),
                                QStringLiteral("a.data {dir},a.hora {dir}")},
                               {QStringLiteral("HORA"), QStringLiteral("a.hora {dir}")},
                               {QStringLiteral("CODIGO_CLIENTE"),
                                QStringLiteral("codigo_cliente {dir}, a.data , a.hora")},
                               {QStringLiteral("NOME_CLIENTE"),
                                QStringLiteral("nome_cliente {dir}, a.data , a.hora")}},
            },
        .lista = {.temConsultar = true},
    };
    return d;
}

// Holds the print function for the whole program, and the returned reference serves both to assign
// and to read it. It is empty until assigned, so the constructor's hook and btImprimirClick test
// it first.
std::function<void(qint64)>& TfManutAtendimentosClientes::GeraAtendimentoCliente() {
    static std::function<void(qint64)> f;
    return f;
}

// The base constructor creates periodo and grid before these initialisers read them. The
// definition has a single filter row, so front() is that row; with no row in the definition,
// front() would be undefined behaviour.
TfManutAtendimentosClientes::TfManutAtendimentosClientes(QWidget* parent)
    : cadastro::TfManutCadastro(DefinicaoAtendimentosClientes(),
                                DmAtendimentosClientes().CdsAtendimentosClientes, nullptr, parent),
      edDataInicial(periodo->linhas.front().inicial),
      edDataFinal(periodo->linhas.front().final),
      edCodCli(periodo->linhas.front().codigo),
      edNomeCli(periodo->linhas.front().nome),
      btnBCli(periodo->linhas.front().busca),
      dbgAtendimentosClientes(grid) {
    setObjectName(QStringLiteral("fManutAtendimentosClientes"));
    grid->setObjectName(QStringLiteral("dbgAtendimentosClientes"));
    grid->setStriped(true);
    // The button has no value before this call, so the connection and the hook that use it come
    // after.
    btImprimir = adicionaBotao("btImprimir", QStringLiteral("Imprimir"));
    connect(btImprimir, &QAbstractButton::clicked, this, [this] { btImprimirClick(); });
    // Tested whenever the hook runs, so a print function assigned after construction still counts.
    ganchosTela.antesDeMostrar = [this] { btImprimir->setEnabled(bool(GeraAtendimentoCliente())); };
    // After a change the list is put back on the edited record by its key, because the filter
    // repeated on closing can move the current row. The other modes do no search here.
    ganchosTela.mostraEntrada = [this](cadastro::ModoEntrada modoEntrada, qint64 id) {
        entrada().abre(modoEntrada, id);
        if (modoEntrada == cadastro::ModoEntrada::Alterar)
            DmAtendimentosClientes().CdsAtendimentosClientes->locate(
                QStringLiteral("ID_ATENDIMENTO_CLIENTE"), id);
    };
    resize(1000, 560);
}

// Creates the entry form once and reuses it, so the hook is set a single time. The pointer is
// never reset here, which means the entry form must last as long as this form uses it.
TfDadosAtendimentosClientes& TfManutAtendimentosClientes::entrada() {
    if (!entrada_) {
        entrada_ = new TfDadosAtendimentosClientes(this);
        // Qt::Window gives the entry form its own window; as a plain child it would be drawn
        // inside the list form.
        entrada_->setWindowFlags(entrada_->windowFlags() | Qt::Window);
        // The close result is not used, and the list is filtered again even when a new record or a
        // change was abandoned. Only a consultation leaves it untouched.
        entrada_->ganchosTela.aoFechar = [this](int) {
            if (entrada_->modo != cadastro::ModoEntrada::Consultar) Filtrar(false);
        };
    }
    return *entrada_;
}

// Checks permission, then selection, and hands the key of the selected attendance to the print
// function. The permission is checked here because the definition has no code for printing.
void TfManutAtendimentosClientes::btImprimirClick() {
    if (!TemPermissao(QStringLiteral("01.21.05"), true)) return;
    const qint64 id = chaveAtual();
    // Zero is the key when no row is selected, for example in an empty list, and must not reach
    // the print function.
    if (id == 0) {
        ExibeMensagem(QStringLiteral(
            "É necessário selecionar o atendimento ao cliente que deseja imprimir."));
        return;
    }
    // Tested again although the button is disabled without a function, because this public method
    // can be called directly and an empty std::function throws.
    if (GeraAtendimentoCliente()) GeraAtendimentoCliente()(id);
}
