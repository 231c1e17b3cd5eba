/*
 * Describes the consignment-sale settings screen as data and reads the same settings back as a
 * typed struct. The constructor hands the table name, messages and field list to TelaConfiguracoes
 * and then ties one button to its editor. Le goes straight to the database row and shares nothing
 * with the screen but column names and codes, so a change to either has to be made on both sides.
 */
#include "settings/uConfiguracoesVendasConsignadas.h"

#include "core/ambiente/Codigos.h"
#include "platform/db/Query.h"
#include "settings/Opcoes.h"
#include "settings/uAlteraObservacaoFixa.h"

using namespace configuracoes;

namespace {

// The second text of each pair is the code that Le compares with. A code added here without a
// branch there would be read as Nenhum.
const Opcao focos[] = {{"Código da Venda Consignada", "CODIGO"},
                       {"Data", "DATA"},
                       {"Prazo", "PRAZO"},
                       {"Código do Cliente", "CODCLI"}};

// Nine of these columns are also read by Le; imprimir_observacao_fixa and imprimir_assinatura are
// set here but are not part of the struct.
const Campo campos[] = {
    {"cbFocoCodProCodBar",
     "Ao incluir um produto na venda consignada deseja que o foco fique no campo:", Tipo::Opcoes,
     "foco_codpro_codbar", nullptr, OpcoesFocoItem},
    {"cbIncluirProdutoSair",
     "Incluir o produto na venda consignada assim sair do campo do cód.prod. ou cód.barras:",
     Tipo::Opcoes, "incluir_produto_sair"},
    {"cbTotalizarQuantidade",
     "Na tela e  impressão da venda consignada, totalizar a quantidade de itens:", Tipo::Opcoes,
     "totalizar_quantidade"},
    {"cbDeixarVenderSemEstoque", "Deixar vender se não tiver quantidade suficiente em estoque:",
     Tipo::Opcoes, "deixar_vender_sem_estoque"},
    {"cbAlterarPreco",
     "Deixar alterar o preço do produto ao incluir o produto na venda consignada:", Tipo::Opcoes,
     "alterar_preco"},
    {.objeto = "cbImprimirObservacaoFixa",
     .rotulo = "Deseja imprimir uma observação fixa na venda consignada: ",
     .coluna = "imprimir_observacao_fixa",
     .botao = "btnAlterarObservacaoFixa",
     .textoBotao = "Alterar a Observação Fixa"},
    {"cbFocoInicioVendaConsignada",
     "Ao iniciar uma nova venda consignada deseja que o foco fique no campo:", Tipo::Opcoes,
     "foco_inicio_venda_consignada", nullptr, focos, ForaDaLista::Mantem},
    {"cbDeixarAlterarCodigo",
     "Durante o lançamento da venda consignada o usuário pode alterar o código da venda "
     "consignada:",
     Tipo::Opcoes, "deixar_alterar_codigo"},
    {"cbDeixarAlterarData",
     "Durante o lançamento da venda consignada o usuário pode alterar a data da venda consignada:",
     Tipo::Opcoes, "deixar_alterar_data"},
    {"cbAvisarProdutoEMinimo",
     "Ao incluir um produto na venda consignada informar se está com estoque abaixo do estoque "
     "mínimo:",
     Tipo::Opcoes, "avisar_produto_eminimo"},
    {"cbImprimirAssinatura", "Na impressão do orçamento, imprimir um campo para o cliente assinar:",
     Tipo::Opcoes, "imprimir_assinatura"},
};

const Declaracao declaracao = {
    .nomeForm = "fConfiguracoesVendasConsignadas",
    .titulo = "Configurações de Vendas Consignadas",
    .tabela = "configuracoes_vendas_consignada",
    .secaoIni = nullptr,
    .campos = campos,
    .log = "Alterou as configurações de vendas consignadas.",
    .sucesso = "Configurações gravadas com sucesso.",
    .falha = "Não foi possível alterar as configurações, tente novamente, mensagem:",
    .falhaComErro = true,
};

}  // namespace

// Reads the row anew at each call. The SELECT has no WHERE and only its first row is used; the
// numbers passed to texto and sim are positions in its column list, so a column inserted in the
// middle shifts those after it.
ConfiguracoesVendasConsignadas ConfiguracoesVendasConsignadas::Le(db::Connection& c) {
    db::Query q(
        QStringLiteral("SELECT foco_codpro_codbar, incluir_produto_sair, totalizar_quantidade, "
                       "deixar_vender_sem_estoque, alterar_preco, foco_inicio_venda_consignada, "
                       "deixar_alterar_codigo, deixar_alterar_data, avisar_produto_eminimo FROM "
                       "configuracoes_vendas_consignada"),
        c);
    q.exec();
    ConfiguracoesVendasConsignadas r;
    // Without a row the struct's own defaults stand: flags off, CodigoBarras for the item and
    // Nenhum for the start.
    if (!q.next()) return r;
    // Blanks around a code are dropped before it is compared, so "DATA  " counts as "DATA"; a NULL
    // column becomes an empty text.
    auto texto = [&](int i) { return q.value(i).toString().trimmed(); };
    auto sim = [&](int i) { return LeCodigo<bool>(texto(i)); };
    const QString foco = texto(5);
    using enum FocoInicioConsignada;
    // The comparison is exact: "PRAZO" gives Prazo, while "prazo", an empty text or an unlisted
    // code ends in Nenhum.
    r = {.focoCodProCodBar = LeCodigo<FocoItem>(texto(0)),
         .incluirProdutoSair = sim(1),
         .totalizarQuantidade = sim(2),
         .deixarVenderSemEstoque = sim(3),
         .alterarPreco = sim(4),
         .focoInicio = foco == QLatin1String("CODIGO")   ? Codigo
                       : foco == QLatin1String("DATA")   ? Data
                       : foco == QLatin1String("PRAZO")  ? Prazo
                       : foco == QLatin1String("CODCLI") ? CodCli
                                                         : Nenhum,
         .deixarAlterarCodigo = sim(6),
         .deixarAlterarData = sim(7),
         .avisarProdutoEMinimo = sim(8)};
    return r;
}

TfConfiguracoesVendasConsignadas::TfConfiguracoesVendasConsignadas(QWidget* parent)
    : TelaConfiguracoes(declaracao, parent) {
    // The name must equal the botao of cbImprimirObservacaoFixa in campos; rename both together.
    abreEditor<TfAlteraObservacaoFixaVendasConsignadas>("btnAlterarObservacaoFixa");
}
