/*
 * Describes the register of sellers and employees as data and adds the look-ups that other screens
 * use. The definition is built once and drives the data module, the entry form and the list,
 * including which fields show for each status. A seller has two numbers that must not be mixed up:
 * codigo, which users type, and id_vendedor, the table's key. SQLVendedorPorCodigo and
 * RetornaNomeVendedor take the first, while RetornaCodigoNomeVendedor takes the second. The list
 * screen joins the parts: it passes the definition, the module's dataset and a new entry form to
 * its base class.
 */
#include "registers/Vendedores.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using namespace cadastro;

namespace {

// The column whose value decides which reason field is visible. It has to match the coluna text of
// the "Situação" field below, or the conditions would test a column that field does not fill. As a
// global it is set up while the program loads, so DefinicaoVendedores must not be called from
// another file's global initialisers, where this text might still be empty.
const QString kSituacao = QStringLiteral("ativo_inativo_bloqueado");

// Shortens the plain text fields of the definition. Only column, label and size are set, and the
// other members keep their defaults, so such a field has no required message and no question about
// repeated values. A field that needs either is written out in full, as nome is.
Campo texto(core::NomeSql coluna, const QString& rotulo, int tamanho) {
    return Campo{.coluna = coluna, .rotulo = rotulo, .tamanho = tamanho};
}

}  // namespace

// Built on the first call and shared by reference afterwards. The order of campos, filtros and
// colunas is part of the definition: filtroPadrao picks a filter by its position, so inserting or
// moving a filter means checking that number again. The code filter compares for equality with a
// whole number, while the name filter uses LIKE with a Contem parameter.
const Definicao& DefinicaoVendedores() {
    static const Definicao d{
        .tabela = "vendedores",
        .chave = "id_vendedor",
        .codigo = Codigo{.tamanho = 4,
                         .obrigatorio = QStringLiteral(
                             "O campo do código precisa ser preenchido, preencha o campo do "
                             "código e tente novamente."),
                         .emUso = QStringLiteral("O código digitado pertence a outro "
                                                 "vendedor/funcionário já cadastrado, tente outro "
                                                 "código."),
                         .trocaEmAlterar = false},
        .campos = {{.coluna = "nome",
                    .rotulo = QStringLiteral("Nome"),
                    .tamanho = 50,
                    .obrigatorio = QStringLiteral(
                        "O campo Nome precisa ser preenchido, preencha o campo e tente novamente."),
                    .perguntaRepetido =
                        QStringLiteral("Já existe um vendedor/funcionário com esse "
                                       "nome, deseja cadastrar outro com o mesmo nome ?")},
                   texto("endereco", QStringLiteral("Endereço"), 40),
                   texto("numero", QStringLiteral("Número"), 10),
                   texto("complemento", QStringLiteral("Complemento"), 30),
                   texto("bairro", QStringLiteral("Bairro"), 30),
                   texto("cidade", QStringLiteral("Cidade"), 30),
                   texto("estado", QStringLiteral("Estado"), 2),
                   texto("cep", QStringLiteral("CEP"), 10),
                   texto("telefone", QStringLiteral("Telefone"), 16),
                   texto("celular", QStringLiteral("Celular"), 16),
                   texto("cpf", QStringLiteral("CPF"), 18),
                   texto("rg", QStringLiteral("RG"), 20),
                   texto("email", QStringLiteral("E-mail"), 80),
                   {.coluna = "data_admissao",
                    .rotulo = QStringLiteral("Data de Admissão"),
                    .tipo = Campo::Tipo::Data},
                   {.coluna = "salario",
                    .rotulo = QStringLiteral("Salário"),
                    .tipo = Campo::Tipo::Moeda},
                   {.coluna = "ativo_inativo_bloqueado",
                    .rotulo = QStringLiteral("Situação"),
                    .tipo = Campo::Tipo::Opcoes,
                    .opcoes = {{"ATIVO", "A"}, {"INATIVO", "I"}, {"BLOQUEADO", "B"}}},
                   {.coluna = "motivo_inatividade",
                    .rotulo = QStringLiteral("Motivo da Inatividade"),
                    .tamanho = 50,
                    .visivelSe = Condicao{kSituacao, {QStringLiteral("I")}}},
                   {.coluna = "motivo_bloqueado",
                    .rotulo = QStringLiteral("Motivo do Bloqueio"),
                    .tamanho = 50,
                    .visivelSe = Condicao{kSituacao, {QStringLiteral("B")}}},
                   {.coluna = "observacoes",
                    .rotulo = QStringLiteral("Observações"),
                    .tipo = Campo::Tipo::Memo}},
        .consulta = QStringLiteral("SELECT * FROM vendedores "),
        .filtros = {{QStringLiteral("Código"), QStringLiteral("WHERE codigo = :codigo"),
                     QStringLiteral("codigo"), Parametro::Inteiro},
                    {QStringLiteral("Nome"), QStringLiteral("WHERE nome LIKE :nome"),
                     QStringLiteral("nome"), Parametro::Contem}},
        .filtroPadrao = 1,
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 70},
                    {QStringLiteral("NOME"), QStringLiteral("Nome do Vendedor/Funcionário"), 330},
                    {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 130},
                    {QStringLiteral("CELULAR"), QStringLiteral("Celular"), 130}},
        .colunaOrdemInicial = QStringLiteral("NOME"),
        .colunaSituacao = QStringLiteral("ATIVO_INATIVO_BLOQUEADO"),
        .permissoes = {.novo = QStringLiteral("01.14.01"),
                       .alterar = QStringLiteral("01.14.02"),
                       .consultar = QStringLiteral("01.14.03"),
                       .excluir = QStringLiteral("01.14.04")},
        .colunasEntrada = 2,
        .vinculos = {{"pagamentos_vendedores",
                      QStringLiteral(" lançamento de pagamentos a vendedores/funcionários"),
                      QStringLiteral(" lançamentos de pagamentos a vendedores/funcionários")},
                     {"comissoes", QStringLiteral(" lançamento de comissão"),
                      QStringLiteral(" lançamentos de comissões")},
                     {"contas_receber", QStringLiteral(" lançamento de contas a receber"),
                      QStringLiteral(" lançamentos de de contas a receber")},
                     {"cheques_recebidos", QStringLiteral(" cheque recebido"),
                      QStringLiteral(" cheques recebidos")},
                     {"ordens_servicos", QStringLiteral(" ordem de serviços"),
                      QStringLiteral(" ordens de serviços")},
                     {"orcamentos_ordens_servicos",
                      QStringLiteral(" orçamento de ordem de serviços"),
                      QStringLiteral(" orçamentos de ordem de serviços")},
                     {"vendas", QStringLiteral(" venda"), QStringLiteral(" vendas")},
                     {"orcamentos_vendas", QStringLiteral(" orçamento de venda"),
                      QStringLiteral(" orçamentos de vendas")},
                     {"vendas_consignadas", QStringLiteral(" venda consignada"),
                      QStringLiteral(" vendas consignadas")}},
        .aposGravar = AposGravar::Espelha,
        .intervaloStatus = 5000,
        .chavesBusca = {QStringLiteral("ManutPagamentosVendedores"),
                        QStringLiteral("DadosPagamentosVendedores"),
                        QStringLiteral("DatasVendedor"), QStringLiteral("ManutComissoes"),
                        QStringLiteral("DadosContasReceber"),
                        QStringLiteral("DadosChequesRecebidos"),
                        QStringLiteral("DadosOrdensServicos"), QStringLiteral("DadosOrcamentosOS"),
                        QStringLiteral("Vendas"), QStringLiteral("OrcamentosVendas"),
                        QStringLiteral("VendasConsignadas"),
                        QStringLiteral("ManutAgendamentosVisitas"),
                        QStringLiteral("DadosAgendamentosVisitas")},
        .substantivo = Substantivo{QStringLiteral("vendedor/funcionário"),
                                   QStringLiteral("vendedores/funcionários"), Estilo::Principal},
        .textos = {.naoEncontrado = QStringLiteral(
                       "O vendedor não foi encontrado, tente novamente, caso o problema persista, "
                       "entre em contato com o suporte técnico."),
                   .falhaCadastrar = QStringLiteral(
                       "Não foi possível cadastrar o vendedor/funcionário. tente novamente."),
                   .falhaAlterar = QStringLiteral(
                       "Não foi possível alterar o vendedor/funcionário. Tente novamente."),
                   .falhaExcluir =
                       QStringLiteral("Não foi possível excluir o vendedor/funcionário, "
                                      "tente novamente, mensagem:{erro}"),
                   .logNovo = QStringLiteral(
                       "Novo vendedor/funcionário cadastrado, código:{CODIGO} Nome:{NOME}"),
                   .logAlterado = QStringLiteral("Vendedor/funcionário alterado, código "
                                                 "antigo:{CODIGO:antigo} novo código:{CODIGO}"),
                   .logAlteradoIgual =
                       QStringLiteral("Vendedor/funcionário código:{CODIGO} alterado."),
                   .campoLogAlterado = QStringLiteral("CODIGO"),
                   .logExcluido = QStringLiteral(
                       "Vendedor/funcionário excluído, código:{CODIGO}, Nome:{NOME}")},
        .lista = {.temConsultar = true, .temSelecionar = true},
    };
    return d;
}

// Leaves the search to the general look-up by code, which takes what it needs from the definition.
// The result is an optional, so test it before reading columns from it.
std::optional<Registro> TdmVendedores::SQLVendedorPorCodigo(qint64 codigo) {
    return RegistroPorCodigo(DefinicaoVendedores(), codigo);
}

// Expects the typed code, not the key. For a seller with key 31 and code 7, pass 7 here and 31 to
// RetornaCodigoNomeVendedor. An unknown code gives a null result, which converts to an empty text,
// so a seller stored without a name cannot be told apart from a missing one.
QString TdmVendedores::RetornaNomeVendedor(qint64 Codigo) {
    db::Query q(QStringLiteral("SELECT nome FROM vendedores WHERE codigo = :codigo "));
    q.bind(QStringLiteral("codigo"), Codigo);
    return q.scalar().toString();
}

// The list has two entries in both outcomes, code first and name second, so callers can read
// positions 0 and 1 without checking the length. To learn whether the seller was found, look at
// the texts, not at the size of the list.
QStringList TdmVendedores::RetornaCodigoNomeVendedor(qint64 IdVendedor) {
    db::Query q(
        QStringLiteral("SELECT codigo, nome FROM vendedores WHERE id_vendedor = :id_vendedor"));
    q.bind(QStringLiteral("id_vendedor"), IdVendedor);
    q.exec();
    // next() moves onto the first row and has to succeed before value() can be read. The key picks
    // out a single seller, so there is no loop over further rows.
    if (!q.next()) return {QString(), QString()};
    // Positions 0 and 1 follow the order of the columns in the SELECT, so the two must be changed
    // together. The code is returned as text even though the look-ups by code take a number.
    return {q.value(0).toString(), q.value(1).toString()};
}

// Calling DmVendedores() here means that the data module exists before the base class receives its
// dataset. That dataset belongs to the shared module, not to this screen, so other users of
// CdsVendedores work on the same rows and position. Each screen gets an entry form of its own,
// created here and handed to the base.
TfManutVendedores::TfManutVendedores(QWidget* parent)
    : TfManutCadastro(DefinicaoVendedores(), DmVendedores().CdsVendedores, new TfDadosVendedores,
                      parent) {}
