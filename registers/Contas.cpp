/*
 * Keeps the register of bank accounts: one definition object describes the table, its query,
 * fields, filters, links and texts, and both the entry form and the list window are built from it.
 * The data module's filter rebuilds the list from the same SELECT and WHERE texts that the
 * definition holds, so the two stay in step. The balance has no edit among the fields; the entry
 * form shows it in a label of its own, read from the table, and the list window keeps a handle on
 * the total label. Filtering reopens the dataset that the list window is given.
 */
#include "registers/Contas.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "registers/Bancos.h"

using namespace cadastro;

namespace {

// The outer join keeps an account whose bank is missing, with the bank columns null; an inner join
// would drop it from the list. Both tables have a codigo column, hence the alias codigo_banco.
// NOME_BANCO is read by the list column and by the bank field. The trailing space matters, because
// the WHERE texts below are appended directly.
const QString kConsulta = QStringLiteral(
    "SELECT con.*,  ban.codigo AS codigo_banco, ban.nome AS nome_banco FROM contas con LEFT "
    "OUTER JOIN bancos ban ON (con.id_banco = ban.id_banco) ");
// The parameter name must match the one given in the definition's filter and the one Filtrar sets.
const QString kPorCodigo = QStringLiteral("WHERE con.codigo = :codigo");
// The definition takes this text as it is, while Filtrar passes it through CondicaoFiltro first;
// both pair it with Parametro::Contem.
const QString kPorApelido = QStringLiteral("WHERE con.apelido LIKE :apelido");

// Shorthand for an optional plain field: it sets the column, label and size and leaves the other
// members at their defaults, so no required message and no question about repeats. A field that
// needs either is written out in full, as apelido is.
Campo texto(core::NomeSql coluna, const QString& rotulo, int tamanho) {
    return Campo{.coluna = coluna, .rotulo = rotulo, .tamanho = tamanho};
}

// Called through the `novo` entry of the bank field. The form is built on the first call and
// reused by later ones; it gets no parent and nothing here deletes it.
void novoBanco() {
    static auto* entrada = new TfDadosBancos;
    entrada->novoFora(QString());
}

}  // namespace

// Builds the definition once, on the first call, and hands out the same object afterwards. It
// copies the query texts above, which are namespace-scope objects, so it must not be called from
// another file's static initialization. SALDO appears as a list column, a total and a starting
// value for new rows, but not in `campos`. Among the links, cartoes alone names its column,
// id_conta_credito; a new table that refers to accounts needs an entry in `vinculos` too.
const Definicao& DefinicaoContas() {
    static const Definicao d{
        .tabela = "contas",
        .chave = "id_conta",
        .codigo = Codigo{.tamanho = 3,
                         .obrigatorio = QStringLiteral(
                             "O campo do código precisa ser preenchido, preencha o campo do "
                             "código e tente novamente."),
                         .emUso = QStringLiteral("O código digitado pertence a outra conta já "
                                                 "cadastrada, tente outro código."),
                         .trocaEmAlterar = false},
        .campos =
            {{.coluna = "apelido",
              .rotulo = QStringLiteral("Apelido"),
              .tamanho = 20,
              .obrigatorio = QStringLiteral(
                  "O campo apelido precisa ser preenchido, preencha o campo e tente novamente."),
              .perguntaRepetido = QStringLiteral("Já existe uma conta com esse apelido, deseja "
                                                 "cadastrar outra com o mesmo apelido ?")},
             {.coluna = "id_banco",
              .rotulo = QStringLiteral("Banco"),
              .obrigatorio = QStringLiteral(
                  "O banco precisa ser preenchido, preencha o campo e tente novamente."),
              .lista =
                  Lista{.tabela = "bancos",
                        .chave = "id_banco",
                        .exibe = "nome",
                        .novo = novoBanco,
                        .semNenhum = true,
                        .campoTexto = QStringLiteral("NOME_BANCO"),
                        .inexistente = QStringLiteral(
                            "O banco selecionado não está cadastrado no sistema, tente "
                            "outro."),
                        .botaoNovo = QStringLiteral("btnNBanco"),
                        .dicaNovo =
                            QStringLiteral("Novo Banco|Faz o cadastramento de um novo banco."),
                        .novoDiz = QStringLiteral("Pressione %1 para cadastrar um novo banco.")}},
             texto("agencia", QStringLiteral("Agência"), 15),
             texto("conta", QStringLiteral("Conta"), 15),
             texto("contato1", QStringLiteral("Contato 1"), 50),
             texto("telefone1", QStringLiteral("Telefone 1"), 15),
             texto("contato2", QStringLiteral("Contato 2"), 50),
             texto("telefone2", QStringLiteral("Telefone 2"), 15),
             texto("contato3", QStringLiteral("Contato 3"), 50),
             texto("telefone3", QStringLiteral("Telefone 3"), 15),
             texto("fax", QStringLiteral("Telefone 4"), 15),
             texto("email", QStringLiteral("E-mail"), 80),
             {.coluna = "observacoes",
              .rotulo = QStringLiteral("Observações"),
              .tipo = Campo::Tipo::Memo}},
        .consulta = kConsulta,
        .filtros = {{QStringLiteral("Código"), kPorCodigo, QStringLiteral("codigo"),
                     Parametro::Inteiro},
                    {QStringLiteral("Apelido"), kPorApelido, QStringLiteral("apelido"),
                     Parametro::Contem}},
        .filtroPadrao = 1,
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 60},
                    {QStringLiteral("APELIDO"), QStringLiteral("Apelido Conta"), 160},
                    {QStringLiteral("NOME_BANCO"), QStringLiteral("Banco"), 200},
                    {QStringLiteral("AGENCIA"), QStringLiteral("Agência"), 90},
                    {QStringLiteral("CONTA"), QStringLiteral("Conta"), 110},
                    {QStringLiteral("SALDO"), QStringLiteral("Saldo"), 120, true}},
        .colunaOrdemInicial = QStringLiteral("APELIDO"),
        .permissoes = {.novo = QStringLiteral("01.07.01"),
                       .alterar = QStringLiteral("01.07.02"),
                       .consultar = QStringLiteral("01.07.03"),
                       .excluir = QStringLiteral("01.07.04")},
        .rotuloNovo = QStringLiteral("Nova"),
        .colunasEntrada = 2,
        .valoresNovos = {{QStringLiteral("SALDO"), db::Currency()}},
        .vinculos = {{"cheques_emitidos", QStringLiteral(" cheque emitido"),
                      QStringLiteral(" cheques emitidos")},
                     {"lancamentos_contas", QStringLiteral(" lançamento de contas bancárias"),
                      QStringLiteral(" lançamentos de contas bancárias")},
                     {"cartoes", QStringLiteral(" cartão"), QStringLiteral(" cartões"),
                      core::NomeSql("id_conta_credito")},
                     {"cheques_recebidos", QStringLiteral(" cheque recebido"),
                      QStringLiteral(" cheques recebidos")},
                     {"vendas", QStringLiteral(" venda"), QStringLiteral(" vendas")},
                     {"ordens_servicos", QStringLiteral(" ordem de serviços"),
                      QStringLiteral(" ordens de serviços")},
                     {"pedidos_compras", QStringLiteral(" pedido de compra"),
                      QStringLiteral(" pedidos de compras")}},
        .aposGravar = AposGravar::Espelha,
        .intervaloStatus = 5000,
        .substantivo = Substantivo{QStringLiteral("conta"), QStringLiteral("contas"),
                                   Estilo::Principal, Genero::Feminino},
        .textos =
            {.tituloLista = QStringLiteral("Contas Bancárias"),
             .tituloNovo = QStringLiteral("Cadastro de novas contas bancárias"),
             .tituloAlterar = QStringLiteral("Alteração de uma conta bancária"),
             .tituloConsultar = QStringLiteral("Consulta de uma conta bancária"),
             .cadastradoRenumerado = QStringLiteral(
                 "Conta cadastrado com sucesso, o código {CODIGO:digitado} que foi digitado já "
                 "estava sendo utilizado por outra conta, o sistema gerou automaticamente um "
                 "novo código para a nova conta cadastrada, o código {CODIGO}."),
             .logNovo = QStringLiteral(
                 "Nova conta bancária cadastrada, código:{CODIGO}, apelido:{APELIDO}."),
             .logAlterado = QStringLiteral("Conta bancária alterada, código "
                                           "antigo:{CODIGO:antigo}, novo código:{CODIGO}."),
             .logAlteradoIgual = QStringLiteral("Conta bancária código {CODIGO} alterada."),
             .campoLogAlterado = QStringLiteral("CODIGO"),
             .logExcluido =
                 QStringLiteral("Conta bancária excluída, código:{CODIGO}, apelido:{APELIDO}.")},
        .totais = {{QStringLiteral("SALDO"), QStringLiteral("Saldo Total:"),
                    QStringLiteral("lbSaldoTotal")}},
        .lista = {.temConsultar = true},
    };
    // The reference stays valid until the program ends, so callers may keep it.
    return d;
}

void TDmContas::Filtrar(bool Todos, const QString& TipoFiltro, const QString& Filtro) {
    // The dataset is closed before its command changes and opened again only at the end, once the
    // text and its parameter agree.
    CdsContas->close();
    if (Todos) {
        CdsContas->setCommandText(kConsulta);
    } else if (TipoFiltro == QLatin1String("codigo")) {
        bool ok = false;
        // Blanks around the number are accepted: " 12 " gives 12. Empty text, "12a" or a number
        // too large for 64 bits leaves `ok` false.
        const qint64 codigo = Filtro.trimmed().toLongLong(&ok);
        CdsContas->setCommandText(kConsulta + kPorCodigo);
        // Text that is not a number searches for code -1 instead of raising an error or falling
        // back to the whole list.
        CdsContas->setParam(QStringLiteral("codigo"), ok ? codigo : qint64(-1));
    } else {
        CdsContas->setCommandText(kConsulta + CondicaoFiltro(kPorApelido, Parametro::Contem));
        // The typed text travels as a bound parameter, so a quote in it does not change the SQL.
        // The pattern has to suit the condition CondicaoFiltro returned, so change the two
        // together.
        CdsContas->setParam(QStringLiteral("apelido"), core::PadraoContem(Filtro));
    }
    CdsContas->open();
}

// The base class builds the form from the definition first; the balance label is then added to the
// layout it left.
TfDadosContas::TfDadosContas(QWidget* parent)
    : TfDadosCadastro(DefinicaoContas(), parent), lbSaldo(new QLabel(this)) {
    lbSaldo->setObjectName(QStringLiteral("lbSaldo"));
    lbSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The cast is unchecked, so the base form's layout has to remain a QVBoxLayout.
    auto* lay = static_cast<QVBoxLayout*>(layout());
    // The position counts from the end: with 5 items the label goes in at index 3, and the last
    // two move down to 4 and 5. If the base form changes what it puts at the bottom, the 2 has to
    // follow.
    lay->insertWidget(lay->count() - 2, lbSaldo);  // above the buttons
    ganchosTela.aposMostrar = [this] {
        // Cleared before the mode is looked at, because the list window keeps one form for all its
        // entries; otherwise a new account would show the balance of the one opened before.
        lbSaldo->clear();
        if (modo != ModoEntrada::Alterar && modo != ModoEntrada::Consultar) return;
        // The balance is read from the table by key each time the hook runs, so it doesn't depend
        // on what the list had loaded.
        db::Query q(QStringLiteral("SELECT saldo FROM contas WHERE id_conta = :id_conta"));
        q.bind(QStringLiteral("id_conta"), Id);
        lbSaldo->setText(QStringLiteral("Saldo: ") + report::currencyText(q.scalar().toCurrency()));
    };
}

// The list window works on the data module's own dataset, which is why Filtrar changes what it
// shows. `totais` belongs to the base class, which is constructed before `lbSaldoTotal` is set.
// Taking front() requires the definition to list at least one total, with SALDO first; another
// total placed ahead of it would make this member point to the wrong label.
TfManutContas::TfManutContas(QWidget* parent)
    : TfManutCadastro(DefinicaoContas(), DmContas().CdsContas, new TfDadosContas, parent),
      lbSaldoTotal(totais.front()) {}
