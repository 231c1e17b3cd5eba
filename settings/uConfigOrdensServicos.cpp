/*
 * Describes the service-order settings screen as data and adds the few behaviours that data cannot
 * express. The campos table ties controls to columns of the shared row or to keys of the
 * workstation's ini section, and declaracao hands that table to TelaConfiguracoes. The constructor
 * then attaches rules and note editors by control name, so those strings must match the names in
 * the table. valida checks the instalment limit, and atualizaAmbiente brings the values held in
 * memory up to date with what was saved.
 */
#include "settings/uConfigOrdensServicos.h"

#include "core/ambiente/OrdemServico.h"
#include "settings/Opcoes.h"
#include "settings/uAlteraObservacaoFixa.h"
#include "shell/DmConfiguracoes.h"

using namespace configuracoes;

namespace {

// The left text is what the user picks and the right one is the code kept for it: choosing "Bobina
// de 80mm" gives "8M". A changed code would no longer match the values that workstations have
// already saved.
const Opcao tamanhos[] = {
    {"A4", "A4"},
    {"A5(metade de um A4)", "A5"},
    {"Bobina de 80mm", "8M"},
    {"Bobina de 48 colunas(Com Driver Generic/Text Only)", "48"},
    {"Bobina de 40 colunas(Com Driver Generic/Text Only)", "40"},
};

// Used by cbFocoInicioOrdemServicos, the one entry of campos that does not leave ForaDaLista at
// its default. The nullptr before focos in that entry fills the ini key's position, since the
// value lives in a column.
const Opcao focos[] = {{"Código da O.S.", "CODIGO"},
                       {"Data", "DATA"},
                       {"Hora", "HORA"},
                       {"Código do Cliente", "CODCLI"}};

// One caption serves the three note buttons, so a change here rewords all of them.
const char* const kBotaoNota = "Alterar a Observação Fixa";

// An entry has either a column or, for the first three, an ini key; the empty braces in the first
// two hold the unused column's place. Entries that skip members use designated initialisers, which
// must follow the order in which Campo declares them. In limitar_descontos and desconto_maximos
// the last letter stands for services, as the p in limitar_descontop and desconto_maximop does for
// products; it is not a plural.
const Campo campos[] = {
    {"cbTamanhoImpressaoOS",
     "Tipo de papel que será impresso a ordem de serviços:",
     Tipo::Opcoes,
     {},
     "TAMANHO_IMPRESSAO_OS",
     tamanhos},
    {"cbImprimirDiretoImpressora",
     "Deseja imprmir a ordem de serviços diretamente na impressora:",
     Tipo::Opcoes,
     {},
     "IMPRIMIR_DIRETO_IMPRESSORA"},
    {.objeto = "edCopias",
     .rotulo =
         "Quando a ordem de serviços é impressa diretamente na impressora quantas cópias devem ser "
         "impressas:",
     .tipo = Tipo::TextoInteiro,
     .chaveIni = "COPIAS",
     .tamanho = 1},
    {.objeto = "edLabelCampo1",
     .rotulo = "Título do 1º campo configurável da ordem de serviços:",
     .tipo = Tipo::Texto,
     .coluna = "labelcampo1",
     .tamanho = 15},
    {.objeto = "edLabelCampo2",
     .rotulo = "Título do 2º campo configurável da ordem de serviços:",
     .tipo = Tipo::Texto,
     .coluna = "labelcampo2",
     .tamanho = 15},
    {.objeto = "edLabelCampo3",
     .rotulo = "Título do 3º campo configurável da ordem de serviços:",
     .tipo = Tipo::Texto,
     .coluna = "labelcampo3",
     .tamanho = 15},
    {.objeto = "edLabelCampo4",
     .rotulo = "Título do 4º campo configurável da ordem de serviços:",
     .tipo = Tipo::Texto,
     .coluna = "labelcampo4",
     .tamanho = 15},
    {.objeto = "edLabelCampo5",
     .rotulo = "Título do 5º campo configurável da ordem de serviços:",
     .tipo = Tipo::Texto,
     .coluna = "labelcampo5",
     .tamanho = 15},
    {.objeto = "cbImprimirObservacaoFixa",
     .rotulo = "Deseja imprimir uma observação fixa nas ordens de serviços:",
     .coluna = "imprimir_observacao_fixa",
     .botao = "btnAlterarObservacaoFixa",
     .textoBotao = kBotaoNota},
    {.objeto = "cbImprimirObservacaoFixaA",
     .rotulo = "Deseja imprimir uma observação fixa nas ordens de serviços em aberto:",
     .coluna = "imprimir_observacao_fixa_a",
     .botao = "btnAlteraObservacaoFixaA",
     .textoBotao = kBotaoNota},
    {.objeto = "cbImprimirObservacaoFixaF",
     .rotulo = "Deseja imprimir uma observação fixa nas ordens de serviços finalizadas:",
     .coluna = "imprimir_observacao_fixa_f",
     .botao = "btnAlteraObservacaoFixaF",
     .textoBotao = kBotaoNota},
    {.objeto = "cbTiposDocumentos",
     .rotulo = "Por padrão, na finalização das O.S. a prazo mostrar o tipo de documento: ",
     .coluna = "id_tipo_documento",
     .lista = &TiposDocumentos},
    {.objeto = "cbGruposContasReceber",
     .rotulo = "Por padrão, na finalização das O.S. a prazo mostrar o grupo de contas a receber:",
     .coluna = "id_grupo_contas_receber",
     .lista = &GruposReceber},
    {.objeto = "cbSubGruposContasReceber",
     .rotulo =
         "Por padrão, na finalização das O.S. a prazo mostrar o subgrupo de contas a receber:",
     .coluna = "id_subgrupo_contas_receber",
     .lista = &SubgruposReceber},
    {"cbAlterarPrecoProduto",
     "Deixar alterar o preço do produto ao incluir o produto na ordem de serviços:", Tipo::Opcoes,
     "alterar_preco_produto"},
    {"cbAlterarPrecoServico",
     "Deixar alterar o preço do serviço ao incluir o serviço na ordem de serviços:", Tipo::Opcoes,
     "alterar_preco_servico"},
    {"cbDeixarFinalizarContaAtrasada",
     "Deixar finalizar a prazo ou com cheque caso o cliente tenha alguma conta a receber em "
     "atraso:",
     Tipo::Opcoes, "deixar_finalizar_conta_atrasada"},
    {"cbImprimirSoCodigoNomecliente",
     "Na impressão da ordem de serviços, imprimir somente o código e o nome do cliente:",
     Tipo::Opcoes, "imprimir_so_codigo_nome_cliente"},
    {"cbDeixarAlterarDataHora", "O usuário pode alterar a data e hora na ordem de serviços:",
     Tipo::Opcoes, "deixar_alterar_data_hora"},
    {"cbLimitarDescontoP", "Deseja limitar o valor máximo de desconto nos produtos:", Tipo::Opcoes,
     "limitar_descontop"},
    {"edDescontoMaximoP", "Valor máximo de desconto nos produtos(%):", Tipo::Porcentagem,
     "desconto_maximop"},
    {"cbLimitarDescontoS", "Deseja limitar o valor máximo de desconto nos serviços:", Tipo::Opcoes,
     "limitar_descontos"},
    {"edDescontoMaximoS", "Valor máximo de desconto nos serviços(%):", Tipo::Porcentagem,
     "desconto_maximos"},
    {"cbDeixarVenderSemEstoque",
     "Deixar incluir o produto na ordem serviços se não tiver quantidade suficiente em estoque:",
     Tipo::Opcoes, "deixar_vender_sem_estoque"},
    {"cbImprimirCodigoTitulo",
     "Na impressão da O.S. imprimir o código no título da ordem de serviços(somente para A4 e A5):",
     Tipo::Opcoes, "imprimir_codigo_titulo"},
    {"cbImprimirObservacoesServico",
     "Na impressão da O.S. imprimir as observações cadastradas no cadastro de serviços:",
     Tipo::Opcoes, "imprimir_observacoes_servico"},
    {"cbDeixarAlterarCodigo",
     "Durante o lançamento da ordem de serviços o usuário pode alterar o cód. da ordem de "
     "serviços:",
     Tipo::Opcoes, "deixar_alterar_codigo"},
    {"cbFocoInicioOrdemServicos",
     "Ao iniciar uma nova ordem de serviços deseja que o foco fique no campo:", Tipo::Opcoes,
     "foco_inicio_ordem_servicos", nullptr, focos, ForaDaLista::Mantem},
    {.objeto = "edNumeroMaxParcelasPrazo",
     .rotulo = "Número máximo de parcelas ao finalizar uma ordem de serviços a prazo:",
     .tipo = Tipo::Inteiro,
     .coluna = "numero_max_parcelas_prazo",
     .tamanho = 3},
    {"cbImprimirVendedor", "Deseja imprimir o vendedor na ordem de serviços:", Tipo::Opcoes,
     "imprimir_vendedor"},
    {"cbAvisarProdutoEMinimo",
     "Ao incluir um produto na O.S. informar se está com estoque abaixo do estoque mínimo:",
     Tipo::Opcoes, "avisar_produto_eminimo"},
    {"cbNroDiasTodoDia", "Valores padrões para finalização da ordem de serviços a prazo:",
     Tipo::Opcoes, "nrodias_tododia", nullptr, OpcoesVencimentos},
    {.objeto = "edNroDiasTodoDia",
     .rotulo = nullptr,
     .tipo = Tipo::Inteiro,
     .coluna = "dias",
     .tamanho = 3,
     .nomeRotulo = "lbNroDiasTodoDia"},
    {"cbImprimirTotalComAdiantamento",
     "Em Ordens de Serviços em aberto imprimir o valor total de Produtos+Serviços-Adiantamentos:",
     Tipo::Opcoes, "imprimir_total_com_adiantamento"},
};

// This screen writes to two places, so it needs both a table and an ini section. The falha text is
// a complete sentence because falhaComErro is false; turning the flag on would call for a text
// that leads into the error, such as one ending in a colon.
const Declaracao declaracao = {
    .nomeForm = "fConfigOrdensServicos",
    .titulo = "Configurações de Ordens de Serviços",
    .tabela = "configuracoes_ordens_servicos",
    .secaoIni = "ORDEM_SERVICOS",
    .campos = campos,
    .log = "Alterou as configurações de ordens de serviços.",
    .sucesso = "Configurações gravadas com sucesso.",
    .falha = "Não foi possível alterar as configurações, tente novamente.",
    .falhaComErro = false,
};

}  // namespace

TfConfigOrdensServicos::TfConfigOrdensServicos(QWidget* parent)
    : TelaConfiguracoes(declaracao, parent) {
    // The rules find controls by name, so a misspelt name here is not caught by the compiler.
    regraCopias("edCopias");
    regraParcelas("edNumeroMaxParcelasPrazo");
    // Joins the choice, its label and its number. The edit's entry in campos has no label text,
    // only the label's name in nomeRotulo, which is the name passed here.
    regraVencimentos("cbNroDiasTodoDia", "lbNroDiasTodoDia", "edNroDiasTodoDia");
    // The first button starts with btnAlterar and the other two with btnAltera, exactly as campos
    // spells them; making them uniform in one place alone would break the match. The second string
    // of each pair selects the note to edit.
    const std::pair<const char*, const char*> notas[] = {
        {"btnAlterarObservacaoFixa", "ObservacaoFixa"},
        {"btnAlteraObservacaoFixaA", "ObservacaoFixaA"},
        {"btnAlteraObservacaoFixaF", "ObservacaoFixaF"}};
    // The lambda copies the campo pointer, which aims at a string literal, so it stays valid once
    // the local notas array is gone. Capturing by reference would leave it dangling if the editor
    // is opened after the constructor ends.
    for (const auto& [nome, campo] : notas)
        abreEditor<TfAlteraObservacaoFixaOrdensServicos>(
            nome, [campo](TfAlteraObservacaoFixaOrdensServicos& e) {
                // Latin-1 is enough here because the three names are plain ASCII.
                e.campo = QLatin1StringView(campo);
            });
}

// The shared validaParcelas does the check, while this screen supplies the control and the
// wording. regraParcelas was given the same control in the constructor, so a rename must reach
// campos and both calls.
bool TfConfigOrdensServicos::valida() {
    return validaParcelas(
        "edNumeroMaxParcelasPrazo",
        QStringLiteral("O número máximo de parcelas para finalizar uma ordem de serviços a "
                       "prazo deve ser maior que 0."));
}

// The reload must come first: the two printing values set afterwards come from ini entries without
// a column, and a later reload could overwrite what the user has just chosen. For direct printing,
// the code S becomes true and any other code false.
void TfConfigOrdensServicos::atualizaAmbiente() {
    TDmConfiguracoesOrdemServicos::CarregaConfiguracoes();
    // The workstation's values just written win over the table's, as at start-up.
    AmbOrdemServico().AMB_OrdemServico_ImprimirDiretoImpressora =
        codigo("cbImprimirDiretoImpressora") == u"S";
    AmbOrdemServico().AMB_OrdemServico_Copias = inteiro("edCopias");
}
