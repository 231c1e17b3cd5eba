// The members of the report dialog family, one declaration each.
#include "registers/Servicos.h"
#include "reports/dialogs/DialogoRelatorio.h"

namespace dialogos {

namespace {

using relatorio::Dialogo;

// These strings stand above the helpers and the table because objects of one translation unit are
// initialised in order of definition. kMembros calls the helpers while it is being built, and they
// copy these strings; moved below it, the strings would still be unconstructed at that point.
const QString kSemGrupoCliente = QStringLiteral("Um grupo de clientes precisa ser escolhido.");
// Shared through gruposProdutos by the three rows that choose a product group, whichever value its
// argument has.
const QString kGrupoProdutos = QStringLiteral("Um grupo de produtos precisa ser escolhido.");
// Covers the receivable rows with and without a subgroup or customer; the subgroup has a refusal
// text of its own in its row.
const QString kGrupoReceber = QStringLiteral("Um grupo de contas a receber precisa ser escolhido.");
// The payable counterpart, which also serves the row that pairs the group with a supplier.
const QString kGrupoPagar = QStringLiteral("Um grupo de contas a pagar precisa ser escolhido.");
// Title of rows that ask for a group, a document type or a card and have no sentence of their own.
const QString kPreencha = QStringLiteral("Preencha os Campos e Clique em Confirmar");
// Used by the service-order field rows alone. It differs from kPreencha in wording and capitals,
// and both are text the user sees, so merging the two would change titles.
const QString kPreenchaDados = QStringLiteral("Preencha os dados e clique em confirmar");

// The Codigo keeps an address, so campocodigo::Cliente() has to return a reference to an object
// that lives as long as kMembros, which is to the end of the program. The same holds for the other
// code helpers. Fields not named here take the defaults of Codigo.
Codigo cliente() {
    return {.tipo = &campocodigo::Cliente()};
}

// Sets the code label, which the customer, supplier and product helpers leave at Codigo's default.
// Designated initialisers have to follow the order in which the fields are declared, so tipo stays
// first.
Codigo vendedor() {
    return {.tipo = &campocodigo::Vendedor(), .rotuloCodigo = QStringLiteral("Código")};
}

// Serves both the plain period dialog and the one that adds a group of payables.
Codigo fornecedor() {
    return {.tipo = &campocodigo::Fornecedor()};
}

// Used by a single row, and the Especial::Produto flag that goes with it is set in that row, not
// here.
Codigo produto() {
    return {.tipo = &campocodigo::Produto()};
}

Codigo servico() {
    // The lambda captures nothing, so it stays valid after this function returns and can be kept
    // in the table. The service is looked up by its numeric code at each call, not when the table
    // is built.
    return {.tipo = &campocodigo::Servico(), .unidade = [](qint64 c) {
                const auto s = TDmServicos::ServicoDoCodigo(c);
                // A code that finds no service gives an empty unit instead of dereferencing an
                // empty result.
                return s ? s->Unidade : QString();
            }};
}

// Combo is filled by position: control name, label, query, a flag, and the text shown when nothing
// is chosen. The query must yield the columns id and descricao, the shape shared by every combo
// query in the table.
Combo gruposClientes() {
    // No group chosen is refused here rather than left for the report to fail on.
    return {QStringLiteral("cbGruposClientes"), QStringLiteral("Grupo de Clientes"),
            "SELECT id_grupo_clientes AS id, descricao FROM grupos_clientes ORDER BY descricao",
            true, kSemGrupoCliente};
}

// The argument goes unchanged into the flag that the other helpers fix as a literal. The row with
// a period passes false; the two without one, group alone and group with subgroup, pass true.
Combo gruposProdutos(bool primeira) {
    // The alias id keeps the table's own key name out of whatever reads the rows, so a combo on
    // another table differs in its SQL alone.
    return {QStringLiteral("cbGrupoProdutos"), QStringLiteral("Grupo de Produtos"),
            "SELECT id_grupo_produtos AS id, descricao FROM grupos_produtos ORDER BY descricao",
            primeira, kGrupoProdutos};
}

// Serves one row with dates and one without; the flag is false in both, unlike for the product
// groups.
Combo gruposServicos() {
    return {QStringLiteral("cbGrupoServicos"), QStringLiteral("Grupo de Serviços"),
            "SELECT id_grupo_servicos AS id, descricao FROM grupos_servicos ORDER BY descricao",
            false, QStringLiteral("Um grupo de serviços precisa ser escolhido.")};
}

// Three finance rows share this combo: group alone, group with subgroup, and group with customer.
// A change to the query or the flag reaches all of them.
Combo gruposReceber() {
    // Adjacent literals are joined into one string, so the first piece has to end in a space;
    // without it the table name would run into ORDER BY.
    return {QStringLiteral("cbGrupoContasReceber"), QStringLiteral("Grupo de Contas a Receber"),
            "SELECT id_grupo_contas_receber AS id, descricao FROM grupos_contas_receber "
            "ORDER BY descricao",
            false, kGrupoReceber};
}

// Also the parent of the payable subgroup list, whose query narrows the subgroups to one group
// through :grupo.
Combo gruposPagar() {
    return {QStringLiteral("cbGrupoContasPagar"), QStringLiteral("Grupo de Contas a Pagar"),
            "SELECT id_grupo_contas_pagar AS id, descricao FROM grupos_contas_pagar "
            "ORDER BY descricao",
            false, kGrupoPagar};
}

// A row switches on a part of the dialog by setting its field; a part left out keeps the default
// given in Declaracao. Rows without a period say .datas = false, so a new row that omits it gets
// the default. Initialisers must keep the declaration order of the fields, for instance combo
// before subgrupo and before codigo. A row with subgrupo also needs combo, since the subgroup
// query filters on :grupo; its last text covers a system with no group at all. In campoOS, valor
// is true just for DatasCampoOS and DatasClienteCampoOS.
const Declaracao kMembros[] = {
    {.dialogo = Dialogo::DatasCliente,
     .titulo = QStringLiteral(
         "Escolha um cliente, uma data inicial, uma data final e clique em confirmar"),
     .codigo = cliente()},
    {.dialogo = Dialogo::DatasVendedor,
     .titulo = QStringLiteral("Escolha um vendedor/funcionário, uma data inicial, uma data final "
                              "e clique em confirmar"),
     .codigo = vendedor()},
    {.dialogo = Dialogo::DatasFornecedor,
     .titulo = QStringLiteral(
         "Escolha um fornecedor, uma data inicial, uma data final e clique em confirmar"),
     .codigo = fornecedor()},
    {.dialogo = Dialogo::DatasProduto,
     .titulo = QStringLiteral(
         "Escolha um produto, uma data inicial, uma data final e clique em confirmar"),
     .codigo = produto(),
     .especial = Especial::Produto},
    {.dialogo = Dialogo::DatasCidade,
     .titulo = QStringLiteral(
         "Escolha uma cidade, uma data inicial, uma data final e clique em confirmar"),
     .texto = Texto{QStringLiteral("edCidade"), QStringLiteral("Cidade"), true,
                    QStringLiteral("O campo da cidade precisa ser preenchido.")}},
    {.dialogo = Dialogo::DatasGrupoClientes,
     .titulo = QStringLiteral(
         "Escolha um grupo de clientes, data inicial , data final e clique em confirmar"),
     .combo = gruposClientes()},
    {.dialogo = Dialogo::DatasGrupoProdutos, .titulo = kPreencha, .combo = gruposProdutos(false)},
    {.dialogo = Dialogo::TelaGrupoProdutos,
     .titulo = QStringLiteral("Selecione o Grupo de Produtos e Clique em Confirmar"),
     .datas = false,
     .combo = gruposProdutos(true)},
    {.dialogo = Dialogo::TelaSubgrupoProdutos,
     .titulo = kPreencha,
     .datas = false,
     .combo = gruposProdutos(true),
     .subgrupo =
         Subgrupo{{QStringLiteral("cbSubgrupoProdutos"), QStringLiteral("Subgrupo de Produtos"),
                   "SELECT id_subgrupo_produtos AS id, descricao FROM subgrupos_produtos "
                   "WHERE id_grupo_produtos = :grupo ORDER BY descricao",
                   false, QStringLiteral("Um subgrupo de produtos pagar precisa ser escolhido.")},
                  QStringLiteral("Não existe nenhum grupo de produtos cadastrado no sistema.")}},
    {.dialogo = Dialogo::TelaGrupoClientes,
     .titulo = QStringLiteral("Escolha um grupo de clientes e clique em confirmar"),
     .datas = false,
     .combo = gruposClientes()},
    {.dialogo = Dialogo::TelaDocumento,
     .titulo = QStringLiteral("Digite o Documento e Clique em Confirmar"),
     .datas = false,
     .texto = Texto{QStringLiteral("edDocumento"), QStringLiteral("Documento"), false,
                    QStringLiteral("O documento precisa ser preenchido.")}},
    {.dialogo = Dialogo::TelaCliente,
     .titulo = QStringLiteral("Escolha um cliente e clique em confirmar"),
     .datas = false,
     .codigo = cliente()},
    {.dialogo = Dialogo::TelaMes,
     .titulo = QStringLiteral("Selecione  o mês e clique em confirmar"),
     .datas = false,
     .especial = Especial::Mes},
    {.dialogo = Dialogo::TelaCodigoVenda,
     .titulo = QStringLiteral("Preencha o código da venda e clique em confirmar"),
     .datas = false,
     .documento =
         CodigoDocumento{
             "vendas", QStringLiteral("Código da Venda"),
             QStringLiteral("Venda não encontrada, tente outro código"),
             QStringLiteral("A venda não está finalizada, somente vendas finalizadas podem gerar "
                            "esse relatório."),
             QStringLiteral("O campo do código da venda precisa ser preenchido.")}},

    // Finance.
    {.dialogo = Dialogo::DatasGrupoContasReceber, .titulo = kPreencha, .combo = gruposReceber()},
    {.dialogo = Dialogo::DatasSubgrupoContasReceber,
     .titulo = kPreencha,
     .combo = gruposReceber(),
     .subgrupo =
         Subgrupo{
             {QStringLiteral("cbSubgrupoContasReceber"),
              QStringLiteral("Subgrupo de Contas a Receber"),
              "SELECT id_subgrupo_contas_receber AS id, descricao FROM subgrupos_contas_receber "
              "WHERE id_grupo_contas_receber = :grupo ORDER BY descricao",
              false, QStringLiteral("Um subgrupo de contas a receber precisa ser escolhido.")},
             QStringLiteral("Não existe nenhum grupo de contas a receber cadastrado no sistema.")}},
    {.dialogo = Dialogo::DatasGrupoContasReceberCliente,
     .titulo = kPreencha,
     .combo = gruposReceber(),
     .codigo = cliente()},
    {.dialogo = Dialogo::DatasSubgrupoContasPagar,
     .titulo = kPreencha,
     .combo = gruposPagar(),
     .subgrupo =
         Subgrupo{
             {QStringLiteral("cbSubgrupoContasPagar"), QStringLiteral("Subgrupo de Contas a Pagar"),
              "SELECT id_subgrupo_contas_pagar AS id, descricao FROM subgrupos_contas_pagar "
              "WHERE id_grupo_contas_pagar = :grupo ORDER BY descricao",
              false, QStringLiteral("Um subgrupo de contas a pagar precisa ser escolhido.")},
             QStringLiteral("Não existe nenhum grupo de contas a pagar cadastrado no sistema.")}},
    {.dialogo = Dialogo::DatasGrupoContasPagarFornecedor,
     .titulo = kPreencha,
     .combo = gruposPagar(),
     .codigo = fornecedor()},
    {.dialogo = Dialogo::DatasGrupoFornecedores,
     .titulo = kPreencha,
     .combo = Combo{QStringLiteral("cbGrupoFornecedores"), QStringLiteral("Grupo de Fornecedores"),
                    "SELECT id_grupo_fornecedores AS id, descricao FROM grupos_fornecedores "
                    "ORDER BY descricao",
                    false, QStringLiteral("Um grupo de fornecedores precisa ser escolhido.")}},
    {.dialogo = Dialogo::DatasGrupoContasPagar, .titulo = kPreencha, .combo = gruposPagar()},
    {.dialogo = Dialogo::DatasTipoDocumento,
     .titulo = kPreencha,
     .combo = Combo{QStringLiteral("cbTipoDocumento"), QStringLiteral("Tipo de Documento"),
                    "SELECT id_tipo_documento AS id, descricao FROM tipos_documentos "
                    "ORDER BY descricao",
                    false, QStringLiteral("Um tipo de documento precisa ser escolhido.")}},
    {.dialogo = Dialogo::DatasConta,
     .titulo = QStringLiteral(
         "Escolha uma conta, uma data inicial, uma data final e clique em confirmar"),
     .especial = Especial::Conta},
    {.dialogo = Dialogo::DatasCartao,
     .titulo = kPreencha,
     .combo = Combo{QStringLiteral("cbCartoes"), QStringLiteral("Cartão/Convênio"),
                    "SELECT id_cartao AS id, nome AS descricao FROM cartoes ORDER BY nome", true,
                    QStringLiteral("Um cartão/convênio precisa ser escolhido.")}},
    {.dialogo = Dialogo::TelaDias,
     .titulo = QStringLiteral("Digite o Número de Dias e Clique em Confirmar"),
     .datas = false,
     .especial = Especial::Dias},

    // Services.
    {.dialogo = Dialogo::TelaGrupoServicos,
     .titulo = QStringLiteral("Escolha um Grupo de Serviços e Clique em Confirmar"),
     .datas = false,
     .combo = gruposServicos()},
    {.dialogo = Dialogo::DatasGrupoServicos, .titulo = kPreencha, .combo = gruposServicos()},
    // Service orders.
    {.dialogo = Dialogo::DatasServico,
     .titulo = QStringLiteral(
         "Escolha um serviço, uma data inicial, uma data final e clique em confirmar"),
     .codigo = servico()},
    {.dialogo = Dialogo::TelaCodigoOrdemServicos,
     .titulo = QStringLiteral("Preencha o cód.da O.S. e clique em confirmar"),
     .datas = false,
     .documento =
         CodigoDocumento{
             "ordens_servicos", QStringLiteral("Código da Ordem de Serviços"),
             QStringLiteral("Ordem de serviços não encontrada, tente outro código"),
             QStringLiteral("A ordem de serviços não está finalizada, somente ordens de serviços "
                            "finalizadas podem gerar esse relatório."),
             QStringLiteral("O campo do código da ordem de serviços precisa ser preenchido.")}},
    // The service orders' user-labelled fields.
    {.dialogo = Dialogo::DatasCampoOS, .titulo = kPreenchaDados, .campoOS = CampoOS{.valor = true}},
    {.dialogo = Dialogo::DatasNomeCampoOS, .titulo = kPreenchaDados, .campoOS = CampoOS{}},
    {.dialogo = Dialogo::DatasClienteCampoOS,
     .titulo = kPreenchaDados,
     .codigo = cliente(),
     .campoOS = CampoOS{.valor = true}},
    {.dialogo = Dialogo::DatasClienteNomeCampoOS,
     .titulo = kPreenchaDados,
     .codigo = cliente(),
     .campoOS = CampoOS{}},
};

}  // namespace

// The span is a view, not a copy. kMembros has static storage, so references to its rows stay
// valid for the whole run, and the dialog registration depends on that. Call it once static
// initialisation is over: from an initialiser in another translation unit the table might not be
// built yet.
std::span<const Declaracao> Membros() {
    // The length comes from the array type, so a new row needs no count changed. Row order is also
    // the order in which the dialogs get registered.
    return kMembros;
}

}  // namespace dialogos
