/*
 * Describes the settings screen for service-order quotes and reads the saved choices back for the
 * quote screens. The screen side is data: campos and declaracao go to TelaConfiguracoes, and the
 * constructor just connects the button that edits the fixed note. The reading side, Le, queries
 * configuracoes_orcamentos_os afresh on each call and turns text codes into typed values. Both
 * sides meet in the column names and codes, so a change to either has to be made in both places.
 */
#include "settings/uConfiguracoesOrcamentosOS.h"

#include "core/ambiente/Codigos.h"
#include "platform/db/Query.h"
#include "settings/uAlteraObservacaoFixa.h"

using namespace configuracoes;

namespace {

// These codes go to the workstation's ini file under TAMANHO_IMPRESSAO_ORC and have no part in Le,
// which reads just the table.
const Opcao tamanhos[] = {
    {"A4", "A4"},
    {"A5(Metade de uma folha A4)", "A5"},
    {"Bobina de 80mm", "8M"},
    {"Bobina de 48 colunas(Driver Generic/Text Only)", "48"},
    {"Bobina de 40 colunas(Driver Generic/Text Only)", "40"},
};

// The codes on the right are the ones Le compares against. A code added here without a matching
// branch there would be read as Foco::Nenhum.
const Opcao focos[] = {
    {"Código do Orçamento", "CODIGO"}, {"Data", "DATA"}, {"Código do Cliente", "CODCLI"}};

// Paper size has an empty column and an ini key, so it is chosen per workstation; the other fields
// name a column of the table and are shared through the database. The button named in the
// fixed-note entry is looked up by that same name in the constructor, so the two strings must stay
// equal.
const Campo campos[] = {
    {"cbTamanhoImpressaoORC",
     "Tipo de papel que será impresso o orçamento de ordem de serviços:",
     Tipo::Opcoes,
     {},
     "TAMANHO_IMPRESSAO_ORC",
     tamanhos},
    {.objeto = "cbImprimirObservacaoFixa",
     .rotulo = "Imprimir uma observação fixa no orçamento de ordem de serviços",
     .coluna = "imprimir_observacao_fixa",
     .botao = "btnAlterarObservacaoFixa",
     .textoBotao = "Alterar Observação Fixa"},
    {"cbGravarObservacaoOS",
     "Ao transformar um orçamento em ordem de serviços gravar a observação na ordem de serviços:",
     Tipo::Opcoes, "gravar_observacao_os"},
    {"cbGravarObservacaoInternaOS",
     "Ao transformar um orçamento em ordem de serviços gravar a observação interna na ordem de "
     "serviços:",
     Tipo::Opcoes, "gravar_observacao_interna_os"},
    {"cbAlterarPrecoProduto",
     "Deixar alterar o preço do produto ao incluir o produto no orçamento:", Tipo::Opcoes,
     "alterar_preco_produto"},
    {"cbAlterarPrecoServico",
     "Deixar alterar o preço do serviço ao incluir o serviço no orçamento:", Tipo::Opcoes,
     "alterar_preco_servico"},
    {.objeto = "edDiasValidadeOrcamento",
     .rotulo = "Número de dias  padrão para a validade de um orçamento:",
     .tipo = Tipo::TextoInteiro,
     .coluna = "dias_validade_orcamento",
     .tamanho = 4},
    {"cbLimitarDescontoP", "Deseja limitar o valor máximo de desconto nos produtos:", Tipo::Opcoes,
     "limitar_descontop"},
    {.objeto = "edDescontoMaximoP",
     .rotulo = "Valor máximo de desconto nos produtos(%):",
     .tipo = Tipo::Porcentagem,
     .coluna = "desconto_maximop",
     .sinalAoMostrar = false},
    {"cbLimitarDescontoS", "Deseja limitar o valor máximo de desconto nos serviços:", Tipo::Opcoes,
     "limitar_descontos"},
    {.objeto = "edDescontoMaximoS",
     .rotulo = "Valor máximo de desconto nos serviços(%):",
     .tipo = Tipo::Porcentagem,
     .coluna = "desconto_maximos",
     .sinalAoMostrar = false},
    {"cbImprimirObservacoesServico",
     "Na impressão do orçamento imprimir as observações cadastradas no cadastro de serviços:",
     Tipo::Opcoes, "imprimir_observacoes_servico"},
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

// Table and ini section are both given because campos mixes the two kinds of storage.
const Declaracao declaracao = {
    .nomeForm = "fConfiguracoesOrcamentosOS",
    .titulo = "Configurações de Orçamentos de Ordens de Serviços",
    .tabela = "configuracoes_orcamentos_os",
    .secaoIni = "ORCAMENTO_OS",
    .campos = campos,
    .log = "Alterou as configurações de orçamentos de ordens de serviços.",
    .sucesso = "Configurações gravadas com sucesso.",
    .falha = "Não foi possível alterar as configurações, tente novamente, mensagem:",
    .falhaComErro = true,
    .foco = "cbImprimirObservacaoFixa",
};

}  // namespace

TfConfiguracoesOrcamentosOS::TfConfiguracoesOrcamentosOS(QWidget* parent)
    : TelaConfiguracoes(declaracao, parent) {
    // Ties the button declared in campos to the form that edits the note's text; the check box
    // beside it stores just whether the note is printed.
    abreEditor<TfAlteraObservacaoFixaOrcamentoOS>("btnAlterarObservacaoFixa");
}

ConfiguracoesOrcamentosOS ConfiguracoesOrcamentosOS::Le(db::Connection& c) {
    db::Query q(
        QStringLiteral("SELECT foco_inicio_orcamento, dias_validade_orcamento, "
                       "deixar_alterar_codigo, alterar_preco_produto, alterar_preco_servico, "
                       "limitar_descontop, desconto_maximop, limitar_descontos, desconto_maximos, "
                       "gravar_observacao_os, gravar_observacao_interna_os FROM "
                       "configuracoes_orcamentos_os"),
        c);
    q.exec();
    ConfiguracoesOrcamentosOS r;
    // An empty table gives the struct's own defaults, so the discount limits are off here,
    // although an existing row with a null limit reads as on.
    if (!q.next()) return r;
    // Values are found by position in the SELECT, so a column inserted in the middle shifts all
    // the indexes after it. Trimming lets a code padded with blanks, such as "DATA  ", still
    // match.
    auto texto = [&](int i) { return q.value(i).toString().trimmed(); };
    auto sim = [&](int i) { return LeCodigo<bool>(texto(i)); };
    const QString foco = texto(0);
    using enum Foco;
    // Designated initializers must follow the order in which the struct declares its members, not
    // that of the SELECT; this is why index 7 comes before 6. Take a row with N, 10, null and 5 in
    // columns 5 to 8: the product limit is off with a maximum of 10, while the null becomes an
    // empty text, differs from N and leaves the service limit on at 5. An unknown or empty focus
    // code ends in Nenhum.
    r = {.focoInicio = foco == QLatin1String("CODIGO")   ? Codigo
                       : foco == QLatin1String("DATA")   ? Data
                       : foco == QLatin1String("CODCLI") ? CodCli
                                                         : Nenhum,
         .diasValidadeOrcamento = int(q.value(1).toInt()),
         .deixarAlterarCodigo = sim(2),
         .alterarPrecoProduto = sim(3),
         .alterarPrecoServico = sim(4),
         .limitarDescontoP = texto(5) != QLatin1String("N"),
         .limitarDescontoS = texto(7) != QLatin1String("N"),
         .descontoMaximoP = q.value(6).toCurrency(),
         .descontoMaximoS = q.value(8).toCurrency(),
         .gravarObservacaoOS = sim(9),
         .gravarObservacaoInternaOS = sim(10)};
    return r;
}
