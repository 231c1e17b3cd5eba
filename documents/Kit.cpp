/*
 * Declares a kit's product lines and service lines through one shared builder, `declara`,
 * differing in tables, keys and line type. Both definitions share the header row in `kits`, so
 * each one's total must count the lines of both.
 */
#include "documents/Kit.h"

namespace documento {

namespace {

Definicao declara(core::NomeSql tabela, core::NomeSql chave, core::NomeSql itens,
                  core::NomeSql item, TipoLinha tipo) {
    return {.tabela = "kits",
            .chave = "id_kit",
            .tabelaLinhas = tabela,
            .chaveLinha = chave,
            .naoAbertoLinha = QStringLiteral("O kit foi excluído."),
            .naoAbertoExclusao = QStringLiteral("O kit foi excluído."),
            .tipoLinha = tipo,
            .casasQuantidade = 4,
            .casasValor = 4,
            .tabelaItens = itens,
            .chaveItem = item,
            .colunaCusto = std::nullopt,
            .colunaComissao = std::nullopt,
            .colunaTotal = core::NomeSql("valor_total"),
            .totalDe =
                [](qint64 id, db::Connection& c) {
                    // Both groups are summed whichever one changed: products of 10.50 and services
                    // of 4.25 store 14.75. The accessors are called when the total is asked for,
                    // not while `declara` runs, which would re-enter a static still being
                    // initialised.
                    return TotalLinhas(ProdutosKit(), id, c) + TotalLinhas(ServicosKit(), id, c);
                },
            .semSituacao = true,
            .naoEncontrado = QStringLiteral("O item do kit foi excluído.")};
}

}  // namespace

const Definicao& ProdutosKit() {
    static const Definicao d =
        declara("produtos_kits", "id_produto_kit", "produtos", "id_produto", TipoLinha::SemEstoque);
    return d;
}

const Definicao& ServicosKit() {
    static const Definicao d =
        declara("servicos_kits", "id_servico_kit", "servicos", "id_servico", TipoLinha::Servico);
    return d;
}

}  // namespace documento
