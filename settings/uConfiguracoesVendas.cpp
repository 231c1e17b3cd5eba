/*
 * Describes the sales settings screen and carries its values into the running session. The fields
 * are declared in campos, mostly as columns of configuracoes_vendas, with paper size, direct
 * printing and copies in the ini section VENDA. The constructor adds the rules for copies,
 * instalments and due dates, valida checks the instalment limit, and atualizaAmbiente refreshes
 * the settings held in memory. Unlike the two quote screens, this one has such a session copy, so
 * a new setting must be both declared here and brought into the session if sales are to use it
 * from there.
 */
#include "settings/uConfiguracoesVendas.h"

#include "core/ambiente/Vendas.h"
#include "settings/Opcoes.h"
#include "settings/uAlteraObservacaoFixa.h"
#include "shell/DmConfiguracoes.h"

using namespace configuracoes;

namespace {

// The right-hand codes are what goes into foco_inicio_venda; the labels are just for display.
const Opcao focos[] = {{"Código da Venda", "CODIGO"},   {"Data", "DATA"},
                       {"Código do Cliente", "CODCLI"}, {"Código do Vendedor", "CODVEN"},
                       {"Código do Produto", "CODPRO"}, {"Código de Barras ", "CODBAR"}};

// Three kinds of source appear here. Fixed choices use an option list, the document type and the
// receivables group and subgroup use lista, with an id column to hold the choice, and numbers are
// typed in. The last entry has no label text, only a label name, because regraVencimentos receives
// that label together with the combo and the edit. Object names are the link to the constructor,
// valida and atualizaAmbiente, which find the fields by these strings.
const Campo campos[] = {
    {"cbTamanhoComprovanteVenda",
     "Tipo de papel que será impresso o comprovante de venda:",
     Tipo::Opcoes,
     {},
     "TAMANHO_COMPROVANTE_VENDA",
     OpcoesTamanhoVenda,
     ForaDaLista::SemEscolha},
    {"cbImprimirDiretoImpressora",
     "Deseja imprmir o comprovante de venda diretamente na impressora:",
     Tipo::Opcoes,
     {},
     "IMPRIMIR_DIRETO_IMPRESSORA"},
    {.objeto = "edCopias",
     .rotulo = "Quando o comp.de venda é impresso diretamente na impressora quantas cópias devem "
               "ser impressas:",
     .tipo = Tipo::TextoInteiro,
     .chaveIni = "COPIAS",
     .tamanho = 1},
    {.objeto = "cbImprimirObservacaoFixa",
     .rotulo = "Deseja imprimir uma observação fixa no comprovante de venda: ",
     .coluna = "imprimir_observacao_fixa",
     .botao = "btnAlterarObservacaoFixa",
     .textoBotao = "Alterar a Observação Fixa"},
    {"cbFocoInicioVenda", "Ao iniciar uma nova venda deseja que o foco fique no campo:",
     Tipo::Opcoes, "foco_inicio_venda", nullptr, focos, ForaDaLista::Mantem},
    {"cbFocoCodProCodBar", "Ao incluir um produto na venda deseja que o foco fique no campo:",
     Tipo::Opcoes, "foco_codpro_codbar", nullptr, OpcoesFocoItem},
    {"cbIncluirProdutoSair",
     "Incluir o produto na venda assim sair do campo do cód.prod. ou código de barras:",
     Tipo::Opcoes, "incluir_produto_sair"},
    {"cbDeixarVenderSemEstoque", "Deixar vender se não tiver quantidade suficiente em estoque:",
     Tipo::Opcoes, "deixar_vender_sem_estoque"},
    {"cbTotalizarQuantidade", "Na tela e no comprovante de venda, totalizar a quantidade de itens:",
     Tipo::Opcoes, "totalizar_quantidade"},
    {.objeto = "cbTiposDocumentos",
     .rotulo = "Por padrão, na finalização das vendas a prazo mostrar o tipo de documento: ",
     .coluna = "id_tipo_documento",
     .lista = &TiposDocumentos},
    {.objeto = "cbGruposContasReceber",
     .rotulo = "Por padrão, na finalização das vendas a prazo mostrar o grupo de contas a receber:",
     .coluna = "id_grupo_contas_receber",
     .lista = &GruposReceber},
    {.objeto = "cbSubGruposContasReceber",
     .rotulo =
         "Por padrão, na finalização das vendas a prazo mostrar o subgrupo de contas a receber:",
     .coluna = "id_subgrupo_contas_receber",
     .lista = &SubgruposReceber},
    {"cbImprimirAssinatura", "No comprovante de vendas imprimir um campo para o cliente assinar:",
     Tipo::Opcoes, "imprimir_assinatura"},
    {"cbAlterarPreco", "Deixar alterar o valor do produto ao incluir o produto na venda:",
     Tipo::Opcoes, "alterar_preco"},
    {"cbDeixarVenderContaAtrasada",
     "Deixar vender a prazo ou com cheque caso o cliente tenha alguma conta a receber em atraso:",
     Tipo::Opcoes, "deixar_vender_conta_atrasada"},
    {"cbImprimirSoCodigoNomecliente",
     "No comprovante de venda, imprimir somente o código e o nome do cliente:", Tipo::Opcoes,
     "imprimir_so_codigo_nome_cliente"},
    {"cbLimitarDesconto", "Deseja limitar o valor máximo de desconto:", Tipo::Opcoes,
     "limitar_desconto"},
    {"edDescontoMaximo", "Valor máximo de desconto(%):", Tipo::Porcentagem, "desconto_maximo"},
    {"cbDeixarAlterarData",
     "Durante o lançamento da venda o usuário pode alterar a data e a hora da venda:", Tipo::Opcoes,
     "deixar_alterar_data"},
    {"cbDeixarAlterarCodigo",
     "Durante o lançamento da venda o usuário pode alterar o código da venda:", Tipo::Opcoes,
     "deixar_alterar_codigo"},
    {"cbMostrarTotaisVendas",
     "Mostrar os totais das vendas em aberto, finalizadas e canceladas no módulo de vendas:",
     Tipo::Opcoes, "mostrar_totais_vendas"},
    {.objeto = "edNumeroMaxParcelasPrazo",
     .rotulo = "Número máximo de parcelas ao finalizar uma venda a prazo:",
     .tipo = Tipo::Inteiro,
     .coluna = "numero_max_parcelas_prazo",
     .tamanho = 3},
    {"cbAvisarProdutoEMinimo",
     "Ao incluir um produto na venda informar se está com estoque abaixo do estoque mínimo:",
     Tipo::Opcoes, "avisar_produto_eminimo"},
    {"cbNroDiasTodoDia", "Valores padrões para finalização da venda a prazo:", Tipo::Opcoes,
     "nrodias_tododia", nullptr, OpcoesVencimentos},
    {.objeto = "edNroDiasTodoDia",
     .rotulo = nullptr,
     .tipo = Tipo::Inteiro,
     .coluna = "dias",
     .tamanho = 3,
     .nomeRotulo = "lbNroDiasTodoDia"},
};

// The failure text is a full sentence, not one ending in a colon, in line with falhaComErro being
// false; the quote screens set it to true and end theirs with a colon for the error to follow.
const Declaracao declaracao = {
    .nomeForm = "fConfiguracoesVendas",
    .titulo = "Configurações de Vendas",
    .tabela = "configuracoes_vendas",
    .secaoIni = "VENDA",
    .campos = campos,
    .log = "Alterou as configurações de vendas.",
    .sucesso = "Configurações alteradas com sucesso.",
    .falha = "Não foi possível gravar as configurações de vendas.",
    .falhaComErro = false,
};

}  // namespace

TfConfiguracoesVendas::TfConfiguracoesVendas(QWidget* parent)
    : TelaConfiguracoes(declaracao, parent) {
    // The rules come after the base constructor, which has received the table with the fields they
    // name. A field renamed in campos must be renamed in these calls too.
    regraCopias("edCopias");
    regraParcelas("edNumeroMaxParcelasPrazo");
    // Takes the three names together because the days field depends on the choice made in the
    // combo, and the label between them belongs to that same pair.
    regraVencimentos("cbNroDiasTodoDia", "lbNroDiasTodoDia", "edNroDiasTodoDia");
    abreEditor<TfAlteraObservacaoFixaVendas>("btnAlterarObservacaoFixa");
}

// Passes on the result of validaParcelas unchanged; this class supplies just the field and the
// message. The text tells the user that the limit must be greater than 0, so 1 is the smallest
// number it allows.
bool TfConfiguracoesVendas::valida() {
    return validaParcelas(
        "edNumeroMaxParcelasPrazo",
        QStringLiteral("O número de máximo de parcelas para vendas a prazo deve ser maior que 0, "
                       "corrija o campo e tente novamente."));
}

void TfConfiguracoesVendas::atualizaAmbiente() {
    // Reloads the sales settings through the data module instead of copying them field by field
    // from the screen. The two assignments below add values that come from the form itself, so
    // they are needed even after a complete reload.
    TdmConfiguracoesVendas::CarregaConfiguracoes();
    // Direct printing and copies of sales live only in the workstation's file.
    AmbVendas().AMB_Vendas_ImprimirDiretoImpressora = codigo("cbImprimirDiretoImpressora") == u"S";
    // Takes the number now in the field, so the session has the new count without the ini file
    // being read again.
    AmbVendas().AMB_Vendas_Copias = inteiro("edCopias");
}
