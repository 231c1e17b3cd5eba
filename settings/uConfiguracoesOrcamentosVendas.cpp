/*
 * Describes the settings screen for sales quotes and gives the quote screens a typed copy of what
 * was saved. The screen is built from campos and declaracao by TelaConfiguracoes, with the
 * fixed-note editor connected in the constructor. Le goes to the database on each call, so a saved
 * change is seen at the next read with no cache to refresh. Column names and focus codes appear
 * once in the tables and again in Le, and the two must agree.
 */
#include "settings/uConfiguracoesOrcamentosVendas.h"

#include "core/ambiente/Codigos.h"
#include "platform/db/Query.h"
#include "settings/Opcoes.h"
#include "settings/uAlteraObservacaoFixa.h"

using namespace configuracoes;

namespace {

// Six starting points, three more than the service-order quote offers. Each code needs its branch
// in Le, otherwise the choice can be saved but reads back as Nenhum.
const Opcao focos[] = {{"Código do Orçamento", "CODIGO"}, {"Data", "DATA"},
                       {"Código do Cliente", "CODCLI"},   {"Código do Vendedor", "CODVEN"},
                       {"Código do Produto", "CODPRO"},   {"Código de Barras", "CODBAR"}};

// The nullptr between a column and its options fills the place of the ini key, which these fields
// don't have; the paper size does the reverse, with {} for the column and a key after it. Paper
// sizes and item focus take option lists that the sales settings screen uses too, so editing those
// lists changes both screens.
const Campo campos[] = {
    {"cbTamanhoImpressaoORC",
     "Tipo de papel que será impresso o orçamento de venda:",
     Tipo::Opcoes,
     {},
     "TAMANHO_IMPRESSAO_ORC",
     OpcoesTamanhoVenda},
    {.objeto = "cbImprimirObservacaoFixa",
     .rotulo = "Imprimir uma observação fixa no orçamento de venda:",
     .coluna = "imprimir_observacao_fixa",
     .botao = "btnAlterarObservacaoFixa",
     .textoBotao = "Alterar Observação Fixa"},
    {"cbGravarObservacaoVenda",
     "Ao transformar um orçamento de venda, gravar a observação na venda:", Tipo::Opcoes,
     "gravar_observacao_venda"},
    {"cbFocoCodProCodBar", "Ao incluir um produto no orçamento deseja que o foco fique no campo:",
     Tipo::Opcoes, "foco_codpro_codbar", nullptr, OpcoesFocoItem},
    {"cbIncluirProdutoSair",
     "Incluir o produto no orçamento assim sair do campo do cód.prod. ou cód.barras:", Tipo::Opcoes,
     "incluir_produto_sair"},
    {"cbTotalizarQuantidade", "Na impressão do orçamento, totalizar a quantidade de itens:",
     Tipo::Opcoes, "totalizar_quantidade"},
    {"cbAlterarPreco",
     "Deixar alterar o preço do produto ao incluir o produto no orçamento de venda:", Tipo::Opcoes,
     "alterar_preco"},
    {.objeto = "edDiasValidadeOrcamento",
     .rotulo = "Número de dias  padrão para a validade de um orçamento:",
     .tipo = Tipo::TextoInteiro,
     .coluna = "dias_validade_orcamento",
     .tamanho = 4},
    {"cbLimitarDesconto", "Deseja limitar o valor máximo de desconto:", Tipo::Opcoes,
     "limitar_desconto"},
    {"edDescontoMaximo", "Valor máximo de desconto(%):", Tipo::Porcentagem, "desconto_maximo"},
    {"cbImprimirSoCodigoNomeCliente",
     "Na impressão do orçamento, imprimir somente o código e o nome do cliente:", Tipo::Opcoes,
     "imprimir_so_codigo_nome_cliente"},
    {"cbDeixarAlterarCodigo",
     "Durante o lançamento do orçamento o usuário pode alterar o código do orçamento:",
     Tipo::Opcoes, "deixar_alterar_codigo"},
    {"cbFocoInicioOrcamento", "Ao iniciar um novo orçamento deseja que o foco fique no campo:",
     Tipo::Opcoes, "foco_inicio_orcamento", nullptr, focos, ForaDaLista::Mantem},
    {"cbImprimirAssinatura", "Na impressão do orçamento, imprimir um campo para o cliente assinar:",
     Tipo::Opcoes, "imprimir_assinatura"},
};

// Saved like every other settings screen: in one transaction, a failure rolled back and told.
const Declaracao declaracao = {
    .nomeForm = "fConfiguracoesOrcamentosVendas",
    .titulo = "Configurações de Orçamentos de Vendas",
    .tabela = "configuracoes_orcamentos_vendas",
    .secaoIni = "ORCAMENTO_VENDA",
    .campos = campos,
    .log = "Alterou as configurações de orçamentos de vendas.",
    .sucesso = "Configurações gravadas com sucesso.",
    .falha = "Não foi possível alterar as configurações, tente novamente, mensagem:",
    .falhaComErro = true,
};

}  // namespace

ConfiguracoesOrcamentosVendas ConfiguracoesOrcamentosVendas::Le(db::Connection& c) {
    db::Query q(
        QStringLiteral("SELECT foco_codpro_codbar, incluir_produto_sair, alterar_preco, "
                       "dias_validade_orcamento, limitar_desconto, desconto_maximo, "
                       "deixar_alterar_codigo, foco_inicio_orcamento, gravar_observacao_venda "
                       "FROM configuracoes_orcamentos_vendas"),
        c);
    q.exec();
    ConfiguracoesOrcamentosVendas r;
    // With no row the defaults stand: the item focus is CodigoBarras, the quote opens on no
    // particular field and the discount limit is off.
    if (!q.next()) return r;
    auto texto = [&](int i) { return q.value(i).toString().trimmed(); };
    // Meant for S/N columns alone; limitar_desconto is read without it further down because a null
    // there has to count as on.
    auto sim = [&](int i) { return LeCodigo<bool>(texto(i)); };
    // Taken out of the initializer because it is compared up to six times below; each call to
    // texto would fetch and trim the value again.
    const QString foco = texto(7);
    using enum FocoInicioOrcamento;
    // The numbers are positions in the SELECT, and the members must stay in the struct's
    // declaration order, so a new setting is best added at the end of both. For example, null in
    // column 4 and 15 in column 5 give an active limit of 15 percent, since an empty text is not
    // N; with N the 15 is still read, but limitarDesconto is false. A code outside the six, or an
    // empty one, falls through to Nenhum.
    r = {.focoCodProCodBar = LeCodigo<FocoItem>(texto(0)),
         .incluirProdutoSair = sim(1),
         .alterarPreco = sim(2),
         .diasValidadeOrcamento = int(q.value(3).toInt()),
         .limitarDesconto = texto(4) != QLatin1String("N"),
         .descontoMaximo = q.value(5).toCurrency(),
         .deixarAlterarCodigo = sim(6),
         .focoInicio = foco == QLatin1String("CODIGO")   ? Codigo
                       : foco == QLatin1String("DATA")   ? Data
                       : foco == QLatin1String("CODCLI") ? CodCli
                       : foco == QLatin1String("CODVEN") ? CodVen
                       : foco == QLatin1String("CODPRO") ? CodPro
                       : foco == QLatin1String("CODBAR") ? CodBar
                                                         : Nenhum,
         .gravarObservacaoVenda = sim(8)};
    return r;
}

TfConfiguracoesOrcamentosVendas::TfConfiguracoesOrcamentosVendas(QWidget* parent)
    : TelaConfiguracoes(declaracao, parent) {
    // The name has to equal the botao given in campos. The template argument selects the
    // sales-quote note, separate from the editors used for service-order quotes and for sales.
    abreEditor<TfAlteraObservacaoFixaOrcamentoVenda>("btnAlterarObservacaoFixa");
}
