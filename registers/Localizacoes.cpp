/*
 * Describes the stock location register as one constant definition and opens its entry form from
 * outside the list. The module, the entry form and the list declared in the header are templates
 * over DefinicaoLocalizacoes, so a change to the fields, filter, permissions or texts here reaches
 * all three. NovaLocalizacaoFora skips the list and goes straight to a reused entry form.
 */
#include "registers/Localizacoes.h"

#include "platform/db/DataSet.h"

using namespace cadastro;

// The query has no WHERE of its own: the filter's condition brings it, and its placeholder :filtro
// must keep the same name as the filter's parametro. Names in braces in the texts, such as
// {DESCRICAO}, {DESCRICAO:antigo} and {erro}, are placeholders, so renaming the column means
// changing the log texts as well. A repeated description has a question as its text, while an
// empty one has a plain refusal.
const Definicao& DefinicaoLocalizacoes() {
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const Definicao d{
        .tabela = "localizacoes",
        .chave = "id_localizacao",
        .campos = {{.coluna = "descricao",
                    .rotulo = QStringLiteral("Descrição"),
                    .tamanho = 30,
                    .obrigatorio = QStringLiteral("O campo da descrição precisa ser preenchido."),
                    .perguntaRepetido = QStringLiteral(
                        "Já existe uma outra localização de estoque com essa descrição, deseja "
                        "cadastrar outra com a mesma descrição ?")}},
        .consulta = QStringLiteral("SELECT * FROM localizacoes "),
        .filtros = {{.condicao = QStringLiteral("WHERE descricao LIKE :filtro"),
                     .parametro = QStringLiteral("filtro")}},
        .colunas = {{QStringLiteral("DESCRICAO"),
                     QStringLiteral("Descrição da Localização de Estoque")}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = QStringLiteral("01.22.01"),
                       .alterar = QStringLiteral("01.22.02"),
                       .excluir = QStringLiteral("01.22.03")},
        .vinculos = {{"produtos", QStringLiteral(" produto"), QStringLiteral(" produtos")}},
        .substantivo = Substantivo{QStringLiteral("localização de estoque"),
                                   QStringLiteral("localizações de estoque"), Estilo::Manutencao,
                                   Genero::Feminino},
        .textos =
            {.tituloNovo = QStringLiteral("Cadstramento de Novas Localizações de Estoque"),
             .selecioneAlterar =
                 QStringLiteral("É necessário escolher a localização que deseja alterar."),
             .selecioneExcluir =
                 QStringLiteral("É necessário escolher a localização que deseja excluir."),
             .confirmaExclusao = QStringLiteral("Confirma a exclusão dessa localização ?"),
             .vinculadoInicio =
                 QStringLiteral("Essa localização não pode ser excluída pois está vinculada a "),
             .vinculadoFim = QStringLiteral(
                 ". Excluindo ou alterando o(s) vínculo(s) essa localização poderá ser excluída."),
             .excluido = QStringLiteral("Localização excluída com sucesso."),
             .falhaCadastrar = QStringLiteral(
                 "Não foi possível cadastrar a localização de estoque. Tente novamente, caso o "
                 "problema persista entre em contato com o suporte técnico.Mensagem de "
                 "erro:{erro}"),
             .falhaAlterar = QStringLiteral(
                 "Não foi possível alterar a localização de estoque. Tente novamente, caso o "
                 "problema persista entre em contato com o suporte técnico.Mensagem de "
                 "erro:{erro}"),
             .falhaExcluir = QStringLiteral(
                 "Não foi possível excluir a localização, tente novamente caso o problema "
                 "persista entre em contato com o suporte técnico."),
             .logNovo =
                 QStringLiteral("Nova localização de estoque cadastrado, descrição:{DESCRICAO}"),
             .logAlterado = QStringLiteral(
                 "Localização de estoque alterada, desc.antiga:{DESCRICAO:antigo} nova "
                 "desc.:{DESCRICAO}"),
             .logExcluido = QStringLiteral("Exclusão de localização, descricao:{DESCRICAO}")},
    };
    return d;
}

// The form is created on the first call, without a parent, and the same one serves each later
// call. It therefore outlives whichever window asked for it.
void NovaLocalizacaoFora() {
    static auto* f = new TfDadosLocalizacoes;
    // The key tells novoFora which form is asking, here the product entry.
    f->novoFora(QStringLiteral("DadosProdutos"));
}
