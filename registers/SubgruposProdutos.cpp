/*
 * Describes the product subgroup register as data and adds the few queries that go with it. One
 * definition, built once, carries the table, fields, list query, texts and hooks, and the data
 * module, entry form and list screen all work from it. When a subgroup has been edited, the
 * aposEscrever hook hands its group and description to TfDadosSubGruposProdutos::Alterar, which
 * writes the subgroup and then moves its products into the same group. The group key is held both
 * in subgrupos_produtos and in produtos, so those two updates belong in one transaction on the
 * connection the hook receives.
 */
#include "registers/SubgruposProdutos.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "registers/GruposProdutos.h"

using namespace cadastro;

// The definition is built on the first call, and later calls return a reference to the same
// object, so callers may keep the reference.
const Definicao& DefinicaoSubgruposProdutos() {
    // Declared ahead of d because the initialiser of d reads it; local statics are set up in the
    // order they appear.
    static const QString semGrupo = QStringLiteral(
        "o campo da descrição do grupo de produtos precisa ser preenchido, caso não tenha nenhum "
        "grupo de produtos cadastrado faça o cadastro clicando no botão de cadastro de novos "
        "grupos de produtos.");
    // Designated initialisers have to follow the member order of Definicao, so a new entry cannot
    // go just anywhere. The list query joins two tables that both have a descricao column, which
    // is why the filter says sub.descricao: the bare name would be ambiguous. The outer join keeps
    // a subgroup in the list even when its group row is not found, with an empty group
    // description. The alias descricao_grupo_produtos feeds the second list column, so the two
    // names must change together.
    static const Definicao d{
        .tabela = "subgrupos_produtos",
        .chave = "id_subgrupo_produtos",
        .campos = {{.coluna = "id_grupo_produtos",
                    .rotulo = QStringLiteral("Descriçao do Grupo de Produtos"),
                    .tipo = Campo::Tipo::Inteiro,
                    .obrigatorio = semGrupo,
                    .lista = Lista{.tabela = "grupos_produtos",
                                   .chave = "id_grupo_produtos",
                                   .exibe = "descricao",
                                   .novo = [] { NovoGrupoProdutosFora(); },
                                   .botaoNovo = QStringLiteral("btnNGrupoProdutos"),
                                   .dicaNovo = QStringLiteral(
                                       "Novo Grupo de Produtos|Cadastra um novo grupo de "
                                       "produtos"),
                                   .escolheNovo = true}},
                   {.coluna = "descricao",
                    .rotulo = QStringLiteral("Descriçao do Subgrupo de Produtos"),
                    .tamanho = 30,
                    .obrigatorio = QStringLiteral(
                        "O campo da descrição do subgrupo de produtos precisa ser preenchido."),
                    .perguntaRepetido = QStringLiteral(
                        "Já existe um subgrupo de produtos com essa descrição, deseja cadastrar "
                        "outro com a mesma descrição ?"),
                    .repetidoDentroDe = core::NomeSql("id_grupo_produtos")}},
        .consulta = QStringLiteral(
            "SELECT sub.*, gru.descricao AS descricao_grupo_produtos  FROM subgrupos_produtos sub "
            "LEFT OUTER JOIN grupos_produtos gru ON (sub.id_grupo_produtos = "
            "gru.id_grupo_produtos) "),
        .filtros = {{.condicao = QStringLiteral("WHERE sub.descricao LIKE :descricao"),
                     .parametro = QStringLiteral("descricao")}},
        .colunas = {{QStringLiteral("DESCRICAO"),
                     QStringLiteral("Descrição do Subgrupo de Produtos")},
                    {QStringLiteral("DESCRICAO_GRUPO_PRODUTOS"),
                     QStringLiteral("Descrição do Grupo de Produtos")}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = QStringLiteral("01.16.01"),
                       .alterar = QStringLiteral("01.16.02"),
                       .excluir = QStringLiteral("01.16.03")},
        .vinculos = {{"produtos", QStringLiteral(" produto"), QStringLiteral(" produtos")}},
        .substantivo = Substantivo{QStringLiteral("subgrupo de produtos"),
                                   QStringLiteral("subgrupos de produtos")},
        .textos = {.selecioneAlterar = QStringLiteral(
                       "É necessário escolher o subgrupo de produtos deseja alterar."),
                   .falhaCadastrar = QStringLiteral(
                       "Não foi possível cadastrar o subgrupo de produtos. Tente novamente, caso o "
                       "problema persista entre em contato com o suporte técnico, mensagem:{erro}"),
                   .falhaAlterar = QStringLiteral(
                       "Não foi possível alterar subgrupo de produtos, mesangem:{erro}"),
                   .logNovo = QStringLiteral(
                       "Novo subgrupo de produtos cadastrado, descrição:{DESCRICAO}."),
                   .logAlterado = QStringLiteral(
                       "Subgrupo de produtos alterado, descrição antiga:{DESCRICAO:antigo}, nova "
                       "descrição:{DESCRICAO}."),
                   .logExcluido =
                       QStringLiteral("Subgrupo de produtos excluído, descrição:{DESCRICAO}")},
        .ganchos = {.aposEscrever =
                        [](const Registro& r, ModoEntrada modo, qint64 id, db::Connection& c) {
                            // A subgroup that was just created has no products yet, so only an
                            // edit has anything to carry over.
                            if (modo != ModoEntrada::Alterar) return;
                            // The hook's own connection c is passed on; without it Alterar would
                            // fall back to Connection::instance() and could write outside the
                            // transaction of the record. toInt() turns a null or non-numeric group
                            // into 0, so the group must be filled in by this point, which the
                            // obrigatorio text on that field is there for.
                            TfDadosSubGruposProdutos::Alterar(
                                int(id), int(r.value(QStringLiteral("ID_GRUPO_PRODUTOS")).toInt()),
                                r.value(QStringLiteral("DESCRICAO")).toString(), c);
                        },
                    // The form opens on the first group, as there is no subgroup without one.
                    .valoresIniciais =
                        [](Registro& r) {
                            // Takes the key of the first group by description, not the lowest key:
                            // with "Bebidas" as 7 and "Alimentos" as 9 the form opens on 9. When
                            // the table has no groups the query has no row, and the field starts
                            // without a value.
                            r[QStringLiteral("ID_GRUPO_PRODUTOS")] =
                                db::Query(QStringLiteral("SELECT FIRST 1 id_grupo_produtos FROM "
                                                         "grupos_produtos ORDER BY descricao"))
                                    .scalar();
                        }},
    };
    return d;
}

// Both keys stand in one WHERE clause, so a real subgroup paired with the wrong group finds no
// row. If subgroup 12 belongs to group 3, then (12, 3) gives true and (12, 4) gives false.
bool TDmSubgruposProdutos::Existe(int IdSubgrupoProdutos, int IdGrupoProdutos) {
    db::Query q(QStringLiteral(
        "SELECT id_subgrupo_produtos FROM subgrupos_produtos WHERE id_subgrupo_produtos = "
        ":id_subgrupo_produtos AND id_grupo_produtos = :id_grupo_produtos"));
    q.bind(QStringLiteral("id_subgrupo_produtos"), IdSubgrupoProdutos);
    q.bind(QStringLiteral("id_grupo_produtos"), IdGrupoProdutos);
    // The selected column is the key that was just compared with a bound number, so it cannot be
    // null in a row that matches; a null here means that there was no row.
    return !q.scalar().isNull();
}

// Gives an empty text for an unknown key, because a null result converts to an empty string. A
// subgroup stored without a description looks the same to the caller; use Existe to check that a
// subgroup is there.
QString TDmSubgruposProdutos::RetornaDescricaoSubGrupoProdutos(int IdSubGrupoProdutos) {
    db::Query q(
        QStringLiteral("SELECT descricao FROM subgrupos_produtos WHERE "
                       "id_subgrupo_produtos = :id_subgrupo_produtos "));
    q.bind(QStringLiteral("id_subgrupo_produtos"), IdSubGrupoProdutos);
    return q.scalar().toString();
}

// CdsSubgruposProdutos is set from lista right after this base constructor has run and is const,
// so it keeps pointing at the dataset the base had at that moment.
TDmSubgruposProdutos::TDmSubgruposProdutos(QObject* parent)
    : TDmCadastro(DefinicaoSubgruposProdutos(), parent) {}

// Opens and commits no transaction of its own; the caller decides when both updates become final.
// The result is true whenever the function returns and says nothing about how many rows were
// changed.
bool TfDadosSubGruposProdutos::Alterar(int IdSubGrupoProdutos, int IdGrupoProdutos,
                                       const QString& Descricao, db::Connection& c) {
    db::Query::execute(
        QStringLiteral("UPDATE subgrupos_produtos SET id_grupo_produtos = :id_grupo_produtos, "
                       "descricao = :descricao WHERE id_subgrupo_produtos = :id_subgrupo_produtos"),
        {{QStringLiteral("id_grupo_produtos"), IdGrupoProdutos},
         {QStringLiteral("descricao"), Descricao},
         {QStringLiteral("id_subgrupo_produtos"), IdSubGrupoProdutos}},
        c);
    // Finds the products by subgroup alone, whatever group they hold now. When subgroup 12 moves
    // from group 3 to group 5, its products go from 3 to 5 as well; a product left on 3 would
    // carry the pair (12, 3), which Existe then rejects. If the group did not change, the same
    // value is simply written again.
    db::Query::execute(
        QStringLiteral("UPDATE produtos SET id_grupo_produtos = :id_grupo_produtos WHERE "
                       "id_subgrupo_produtos = :id_subgrupo_produtos"),
        {{QStringLiteral("id_grupo_produtos"), IdGrupoProdutos},
         {QStringLiteral("id_subgrupo_produtos"), IdSubGrupoProdutos}},
        c);
    return true;
}

void NovoSubgrupoProdutosFora() {
    // The form is created on the first call, not when the program loads, and the same one serves
    // later calls, so it must not be deleted elsewhere.
    static auto* f = new TfDadosSubGruposProdutos;
    f->novoFora(QStringLiteral("DadosProdutos"));
}
