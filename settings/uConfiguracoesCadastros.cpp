/*
 * Defines eight small settings screens, each built from a table of fields and a declaration that
 * names the database table, the log line and the messages. The constructors pass their declaration
 * to TelaConfiguracoes, and most screens add only an atualizaAmbiente that reloads the values held
 * in memory. The decimal-place screen does more: it checks its three edits as the user leaves them
 * and again in valida. The commission and purchase-order screens have no reload of their own.
 */
#include "settings/uConfiguracoesCadastros.h"

#include "core/Mensagens.h"
#include "core/controls/EditZk.h"
#include "settings/Opcoes.h"
#include "shell/DmConfiguracoes.h"

using namespace configuracoes;

namespace {

// Shared by six of the eight declarations; the decimal-place and commission screens carry their
// own success text, so an edit here does not reach them.
const char* const kGravadas = "Configurações gravadas com sucesso.";
// This text and kFalhaDados end in a colon because the declarations that use them set
// falhaComErro, which puts the error's text after the message. With the flag off, the user would
// see an unfinished sentence.
const char* const kFalhaAlterar =
    "Não foi possível alterar as configurações, tente novamente, mensagem:";
// Used by the two search screens and the commission screen; the others, apart from decimal places,
// use kFalhaAlterar.
const char* const kFalhaDados = "Não foi possível gravar os dados, mensagem de erro:";

// The first three entries stop at the column name and so take Campo's defaults for everything
// after it, including the list of options. City and state set caixaAlta and declare sizes of 30
// and 2, the latter fitting a state's two-letter abbreviation.
const Campo camposClientes[] = {
    {"cbChecarCPF", "Checar se o CPF/CNPJ é válido:", Tipo::Opcoes, "checar_cpf"},
    {"cbCPFObrigatorio", "Obrigatório preencher o campo do CPF/CNPJ:", Tipo::Opcoes,
     "cpf_obrigatorio"},
    {"cbClienteRepetido", "Deixar cadastrar dois clientes com o mesmo CPF/CNPJ:", Tipo::Opcoes,
     "cliente_repetido"},
    {.objeto = "edCidadePadrao",
     .rotulo = "Cidade padrão para o cadastro de clientes:",
     .tipo = Tipo::Texto,
     .coluna = "cidade_padrao",
     .tamanho = 30,
     .caixaAlta = true},
    {.objeto = "edEstadoPadrao",
     .rotulo = "Estado padrão para o cadastro de clientes:",
     .tipo = Tipo::Texto,
     .coluna = "estado_padrao",
     .tamanho = 2,
     .caixaAlta = true},
};
// The values are positional and must keep Declaracao's member order. Log, success and failure are
// all plain strings, so swapping two of them would still compile and show the wrong text. The
// nullptr is the ini section, which is not needed because no field of this table has an ini key.
const Declaracao clientes = {"fConfiguracoesClientes",
                             "Configurações de Clientes",
                             "configuracoes_clientes",
                             nullptr,
                             camposClientes,
                             "Alterou as configurações de clientes.",
                             kGravadas,
                             kFalhaAlterar,
                             true};

// The labels for checking and requiring the document read the same as on the client screen, but
// the columns differ (checar_cnpj here, checar_cpf there), so the two tables cannot be merged.
const Campo camposFornecedores[] = {
    {"cbChecarCNPJ", "Checar se o CPF/CNPJ é válido:", Tipo::Opcoes, "checar_cnpj"},
    {"cbCNPJObrigatorio", "Obrigatório preencher o campo do CPF/CNPJ:", Tipo::Opcoes,
     "cnpj_obrigatorio"},
    {"cbFornecedorRepetido", "Deixar cadastrar dois fornecedores com o mesmo CPF/CNPJ:",
     Tipo::Opcoes, "fornecedor_repetido"},
};
// The declaration only points at camposFornecedores, so the array has to be a namespace constant
// that lives as long as the screens using it.
const Declaracao fornecedores = {"fConfiguracoesFornecedores",
                                 "Configurações de Fornecedores",
                                 "configuracoes_fornecedores",
                                 nullptr,
                                 camposFornecedores,
                                 "Alterou as configurações de fornecedores.",
                                 kGravadas,
                                 kFalhaAlterar,
                                 true};

// The second strings are the codes kept in padrao_filtrar_por. They are written without accents or
// spaces, unlike the labels: "Código de Barras" is stored as "CodigoBarras".
const Opcao filtros[] = {{"Código", "Codigo"},
                         {"Descrição", "Descricao"},
                         {"Código de Barras", "CodigoBarras"},
                         {"Referência", "Referencia"}};
// The three check boxes form one group under a single heading. Only cbPCusto carries the heading
// in rotulo, the next two pass nullptr, and each has its own caption in legenda. Whichever box
// comes first must therefore hold the heading, so moving or removing cbPCusto means handing that
// text on.
const Campo camposBuscaProdutos[] = {
    {.objeto = "cbPCusto",
     .rotulo = "Campos que devem ou não aparecer na busca de produtos",
     .tipo = Tipo::Marca,
     .coluna = "mostrar_pcusto",
     .legenda = "Preço de Custo"},
    {.objeto = "cbMargem",
     .rotulo = nullptr,
     .tipo = Tipo::Marca,
     .coluna = "mostrar_margem",
     .legenda = "Margem/% Sobre P.Custo"},
    {.objeto = "cbQuantidade",
     .rotulo = nullptr,
     .tipo = Tipo::Marca,
     .coluna = "mostrar_quantidade",
     .legenda = "Quantidade"},
    {"cbFiltro", "Por padrão o filtro será feito por: ", Tipo::Opcoes, "padrao_filtrar_por",
     nullptr, filtros, ForaDaLista::Mantem},
    {"cbMostrarInativos", "Na busca de produtos mostrar os produtos inativos:", Tipo::Opcoes,
     "mostrar_inativos"},
};
// On this screen the row decides which columns the product search shows, which filter it starts
// with and whether inactive products appear.
const Declaracao buscaProdutos = {"fConfiguracoesBuscaProdutos",
                                  "Configurações da Busca de Produtos",
                                  "configuracoes_busca_produtos",
                                  nullptr,
                                  camposBuscaProdutos,
                                  "Alterou as configurações da busca de produtos.",
                                  kGravadas,
                                  kFalhaDados,
                                  true};

// The control and column names also occur in camposBuscaProdutos. They do not clash, because each
// belongs to a different screen and a different database table.
const Campo camposBuscaServicos[] = {
    {"cbMostrarInativos", "Na busca de serviços mostrar os serviços inativos e bloquedos:",
     Tipo::Opcoes, "mostrar_inativos"},
};
const Declaracao buscaServicos = {"fConfiguracoesBuscaServicos",
                                  "Configurações da Busca de Serviços",
                                  "configuracoes_busca_servicos",
                                  nullptr,
                                  camposBuscaServicos,
                                  "Alterou as configurações da busca de serviços.",
                                  kGravadas,
                                  kFalhaDados,
                                  true};

// Each edit takes a single character, the number of places itself. The values listed in the labels
// are repeated in regrasCasas, so widening a range means changing the label, the accepted digits
// and the message together.
const Campo camposCasas[] = {
    {.objeto = "edProdutoPrecoCusto",
     .rotulo = "Número de casas decimais no campo de preço de custo do produto(2,3,4):",
     .tipo = Tipo::TextoInteiro,
     .coluna = "produto_preco_custo",
     .tamanho = 1},
    {.objeto = "edProdutoQuantidade",
     .rotulo = "Número de casas decimais no campo da quantidade de produtos(0,1,2,3):",
     .tipo = Tipo::TextoInteiro,
     .coluna = "produto_quantidade",
     .tamanho = 1},
    {.objeto = "edServicoQuantidade",
     .rotulo = "Número de casas decimais no campo da quantidade de serviços(0,1,2,3):",
     .tipo = Tipo::TextoInteiro,
     .coluna = "servico_quantidade",
     .tamanho = 1},
};
// The only declaration in this group that sets insereSeVazia; the others keep its default. Its
// success text also asks the user to restart, although atualizaAmbiente reloads the values as the
// other screens do.
const Declaracao casas = {
    .nomeForm = "fConfiguracoesCasasDecimais",
    .titulo = "Configurações de Casas Decimais",
    .tabela = "configuracoes_casas_decimais",
    .secaoIni = nullptr,
    .campos = camposCasas,
    .log = "Alterou as configurações de casas decimais.",
    .sucesso =
        "Configurações gravadas com sucesso. Para que as alterações surtam efeito é necessário "
        "reiniciar o "
        "sistema.",
    .falha = "Não foi possível gravar as configurações de casas decimasi, mensagem de erro:",
    .falhaComErro = true,
    .insereSeVazia = true,
};

// The accepted first digits and the message of each decimal-place edit, in save order.
struct RegraCasas {
    // Must equal an objeto in camposCasas, since the control is looked up by this name.
    const char* edit;
    // A set of single characters, not a number: "234" accepts 2, 3 or 4, and "0123" also allows
    // zero places.
    const char* digitos;
    const char* mensagem;
};
// The constructor and valida both loop over exactly three entries, so a fourth rule needs both
// bounds raised.
const RegraCasas regrasCasas[] = {
    {"edProdutoPrecoCusto", "234",
     "O número de casas decimais para o preço de custo deve ser 2, 3 ou 4."},
    {"edProdutoQuantidade", "0123",
     "O número de casas decimais para a quantidade de produto deve ser 0,1,2 ou 3."},
    {"edServicoQuantidade", "0123",
     "O número de casas decimais para a quantidade de serviço deve ser 0,1,2 ou 3."},
};

// The code M has a different meaning in each of these two lists: average cost here, and keeping
// the profit margin in precos. Each is stored in its own column, so a code can only be read
// together with its column.
const Opcao custos[] = {{"CALCULAR CUSTO MÉDIO", "M"}, {"ÚLTIMO VALOR PAGO", "U"}};
const Opcao precos[] = {{"MANTER MARGEM DE LUCRO", "M"}, {"MANTER PREÇO DE VENDA", "P"}};
const Campo camposMovEstoque[] = {
    {"cbCustoMedioUltimoPCusto",
     "Ao lançar uma entrada calcular o custo médio do produto ou gravar o último valor pago:",
     Tipo::Opcoes, "customedio_ultimopcusto", nullptr, custos},
    {"cbManterMargemPVenda",
     "Ao lançar uma entrada manter a margem de lucro ou manter o preço de venda:", Tipo::Opcoes,
     "manter_margem_pvenda", nullptr, precos},
};
const Declaracao movEstoque = {"fConfiguracoesMovEstoque",
                               "Configurações de Movimentação de Estoque",
                               "configuracoes_mov_estoque",
                               nullptr,
                               camposMovEstoque,
                               "Alterou as configurações de movimentação de estoque.",
                               kGravadas,
                               kFalhaAlterar,
                               true};

// The answer decides whether commissions still pending may be paid.
const Campo camposComissoes[] = {
    {"cbPagarPendentes",
     "Deseja pagar as comissões dos vendedores/funcionários mesmo estando pendente:", Tipo::Opcoes,
     "pagar_pendentes"},
};
const Declaracao comissoes = {"fConfiguracoesComissoes",
                              "Configurações de Comissões de Vendedores/Funcionários",
                              "configuracoes_comissoes",
                              nullptr,
                              camposComissoes,
                              "Alterou as configurações de comissões de vendedores/funcionários.",
                              "Configurações alterada com sucesso.",
                              kFalhaDados,
                              true};

// The code 2 stands for code and description taken together, not for a count or a position in the
// list.
const Opcao camposXml[] = {
    {"Código Produto", "C"}, {"Descrição Produto", "D"}, {"Código e Descrição do Produto", "2"}};
// Group and subgroup are separate entries with separate columns, and their lists come from the
// payable side, GruposPagar and SubgruposPagar. The margin is a default for products that an NF-e
// import creates; products already registered are outside it, as the label says.
const Campo camposPedidos[] = {
    {.objeto = "cbTiposDocumentos",
     .rotulo =
         "Por padrão, no faturamento dos pedidos de compras a prazo mostrar o tipo de documento: ",
     .coluna = "id_tipo_documento",
     .lista = &TiposDocumentos},
    {.objeto = "cbGruposContasPagar",
     .rotulo = "Por padrão, no faturamento dos pedidos de compras a prazo mostrar o grupo de "
               "contas a pagar:",
     .coluna = "id_grupo_contas_pagar",
     .lista = &GruposPagar},
    {.objeto = "cbSubGruposContasPagar",
     .rotulo =
         "Por padrão, no faturamento dos pedidos de compras a prazo mostrar o subgrupo de contas a "
         "pagar:",
     .coluna = "id_subgrupo_contas_pagar",
     .lista = &SubgruposPagar},
    {"edMargemLucroImportacao",
     "Margem de lucro padrão quando um novo produto importado de uma NF-e(Somente para novos "
     "produtos):",
     Tipo::Porcentagem, "margem_lucro_importacao"},
    {"cbFocoCodProCodBar",
     "Ao incluir um produto no pedido de compra deseja que o foco fique no campo:", Tipo::Opcoes,
     "foco_codpro_codbar", nullptr, OpcoesFocoItem},
    {"cbCampoIgualXml",
     "Ao importar um XML de uma NF-e não cadastrar um novo produto caso o campo seja igual:",
     Tipo::Opcoes, "campo_igual_xml", nullptr, camposXml},
};
const Declaracao pedidos = {"fConfiguracoesPedidosCompras",
                            "Configurações de Pedidos de Compras",
                            "configuracoes_pedidos_compras",
                            nullptr,
                            camposPedidos,
                            "Alterou as configurações de pedidos de compras.",
                            kGravadas,
                            kFalhaAlterar,
                            true};

}  // namespace

// The base receives a namespace constant, so the declaration outlives the screen and nothing has
// to be freed.
TfConfiguracoesClientes::TfConfiguracoesClientes(QWidget* parent)
    : TelaConfiguracoes(clientes, parent) {}
// A static call, so the reload refreshes values shared by the whole program rather than anything
// held by this screen.
void TfConfiguracoesClientes::atualizaAmbiente() {
    TDmConfiguracoesClientes::CarregaConfiguracoes();
}

TfConfiguracoesFornecedores::TfConfiguracoesFornecedores(QWidget* parent)
    : TelaConfiguracoes(fornecedores, parent) {}
void TfConfiguracoesFornecedores::atualizaAmbiente() {
    TDmConfiguracoesFornecedores::CarregaConfiguracoes();
}

TfConfiguracoesBuscaProdutos::TfConfiguracoesBuscaProdutos(QWidget* parent)
    : TelaConfiguracoes(buscaProdutos, parent) {}
// After the commit, never before it: a failed commit must not leave unsaved values in use.
void TfConfiguracoesBuscaProdutos::atualizaAmbiente() {
    TdmConfiguracoesBuscaProdutos::CarregaConfiguracoes();
}

TfConfiguracoesBuscaServicos::TfConfiguracoesBuscaServicos(QWidget* parent)
    : TelaConfiguracoes(buscaServicos, parent) {}
void TfConfiguracoesBuscaServicos::atualizaAmbiente() {
    TdmConfiguracoesBuscaServicos::CarregaConfiguracoes();
}

// The base constructor must already have created the edits from camposCasas, because the body
// looks them up to connect their signals.
TfConfiguracoesCasasDecimais::TfConfiguracoesCasasDecimais(QWidget* parent)
    : TelaConfiguracoes(casas, parent) {
    // The index is captured by value, since the loop variable no longer exists when an edit is
    // left. Passing this as the context ends the connection when the screen is destroyed.
    for (int i = 0; i < 3; ++i)
        connect(edit(regrasCasas[i].edit), &TEditZk::exited, this, [this, i] { validaCasas(i); });
}

// Checks one edit against its rule and, on failure, shows the message and returns the focus to it.
// For the cost price, " 3 " becomes "3" and passes, while "1" is refused; the same "1" passes for
// either quantity.
bool TfConfiguracoesCasasDecimais::validaCasas(int i) {
    const RegraCasas& r = regrasCasas[i];
    TEditZk* e = edit(r.edit);
    // The trimmed text is written back so that the value saved is the one that was checked.
    e->setText(e->text().trimmed());
    // The empty test has to come first, because at(0) needs at least one character. An empty edit
    // is therefore refused like a wrong digit.
    if (!e->text().isEmpty() && QByteArray(r.digitos).contains(char(e->text().at(0).unicode())))
        return true;
    // The message holds accented letters as UTF-8 bytes, hence the explicit conversion.
    ExibeMensagem(QString::fromUtf8(r.mensagem));
    e->setFocus();
    return false;
}

// Repeats the checks made on leaving each edit, since a value that was never visited, or was left
// wrong after the warning, could otherwise reach the save. It stops at the first failure, so the
// user gets one message and the focus stays on the edit it concerns.
bool TfConfiguracoesCasasDecimais::valida() {
    for (int i = 0; i < 3; ++i)
        if (!validaCasas(i)) return false;
    return true;
}

void TfConfiguracoesCasasDecimais::atualizaAmbiente() {
    TDmConfiguracoesCasasDecimais::CarregaConfiguracoes();
}

TfConfiguracoesMovEstoque::TfConfiguracoesMovEstoque(QWidget* parent)
    : TelaConfiguracoes(movEstoque, parent) {}
void TfConfiguracoesMovEstoque::atualizaAmbiente() {
    TDmConfiguracoesMovEstoque::CarregaConfiguracoes();
}

// Should this row ever be cached, the class would need an atualizaAmbiente like its neighbours, or
// a save would leave old values in use.
TfConfiguracoesComissoes::TfConfiguracoesComissoes(QWidget* parent)
    : TelaConfiguracoes(comissoes, parent) {}

TfConfiguracoesPedidosCompras::TfConfiguracoesPedidosCompras(QWidget* parent)
    : TelaConfiguracoes(pedidos, parent) {}
