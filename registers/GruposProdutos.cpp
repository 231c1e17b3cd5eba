/*
 * Defines the product group register as data and adds the database lookups and the entry opened
 * from other forms. The module, form and list of the header take the definition as a template
 * argument, and the outside entry reuses that same form class, so a group registered on the spot
 * follows the same field rules as one registered from the list. The lookups go to the database on
 * each call instead of reading the list's rows.
 */
#include "registers/GruposProdutos.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using namespace cadastro;

// Created on the first call and shared from then on. Two tables stand in vinculos, products and
// product subgroups, because both can name a group; a new table that refers to groups belongs
// there too.
const Definicao& DefinicaoGruposProdutos() {
    static const Definicao d{
        .tabela = "grupos_produtos",
        .chave = "id_grupo_produtos",
        .campos = {{.coluna = "descricao",
                    .rotulo = QStringLiteral("Descriçao do Grupo de Produtos"),
                    .tamanho = 30,
                    .obrigatorio = QStringLiteral(
                        "O campo da descrição do grupo de produtos precisa ser preenchido."),
                    .perguntaRepetido = QStringLiteral(
                        "Já existe um grupo de produtos com essa descrição, deseja cadastrar "
                        "outro com a mesma descrição ?")}},
        .consulta = QStringLiteral("SELECT * FROM grupos_produtos "),
        .filtros = {{.condicao = QStringLiteral("WHERE descricao LIKE :descricao"),
                     .parametro = QStringLiteral("descricao")}},
        .colunas = {{QStringLiteral("DESCRICAO"),
                     QStringLiteral("Descrição do Grupo de Produtos")}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = QStringLiteral("01.15.01"),
                       .alterar = QStringLiteral("01.15.02"),
                       .excluir = QStringLiteral("01.15.03")},
        .vinculos = {{"produtos", QStringLiteral(" produto"), QStringLiteral(" produtos")},
                     {"subgrupos_produtos", QStringLiteral(" subgrupo de produtos"),
                      QStringLiteral(" subgrupos de produtos")}},
        .substantivo =
            Substantivo{QStringLiteral("grupo de produtos"), QStringLiteral("grupos de produtos")},
        .textos = {.falhaCadastrar = QStringLiteral(
                       "Não foi possível cadastrar o grupo de produtos. Tente novamente, caso o "
                       "problema persista entre em contato com o suporte técnico, mensagem:{erro}"),
                   .falhaAlterar = QStringLiteral(
                       "Não foi possível alterar o grupo de produtos. Tente novamente, caso o "
                       "problema persista entre em contato com o suporte técnico, mensagem:{erro}"),
                   .logNovo =
                       QStringLiteral("Novo grupo de produtos cadastrado, descriçao:{DESCRICAO}."),
                   .logAlterado = QStringLiteral(
                       "Grupo de produtos alterado, descrição antiga:{DESCRICAO:antigo}, nova "
                       "descrição:{DESCRICAO}."),
                   .campoLogAlterado = QStringLiteral("DESCRICAO"),
                   .logExcluido =
                       QStringLiteral("Grupo de produtos excluído, descrição:{DESCRICAO}")},
    };
    return d;
}

// Tests the key and not the description, so a group without a description is still found.
bool TDmGruposProdutos::Existe(int IdGrupoProdutos) {
    db::Query q(
        QStringLiteral("SELECT id_grupo_produtos FROM grupos_produtos WHERE "
                       "id_grupo_produtos = :id_grupo_produtos"));
    q.bind(QStringLiteral("id_grupo_produtos"), IdGrupoProdutos);
    return !q.scalar().isNull();
}

// Gives an empty string for an unknown code as well as for an empty description; Existe separates
// the two cases.
QString TDmGruposProdutos::RetornaDescricaoGrupoProdutos(int IdGrupoProdutos) {
    db::Query q(
        QStringLiteral("SELECT descricao FROM grupos_produtos WHERE id_grupo_produtos = "
                       ":id_grupo_produtos "));
    q.bind(QStringLiteral("id_grupo_produtos"), IdGrupoProdutos);
    return q.scalar().toString();
}

// The form is created on the first call and used again by later ones. It has no parent and is not
// deleted, so it does not vanish with the screen that asked for it.
void NovoGrupoProdutosFora() {
    static auto* f = new TfDadosGruposProdutos;
    f->novoFora(QStringLiteral("DadosProdutos"));
}
