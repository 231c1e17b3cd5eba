/*
 * Describes the grupos_clientes table as data: its key, its one description field, the list query,
 * the permissions and the message texts, all in a single Definicao. The module, entry form and
 * list declared in the header receive this function as a template argument, so they need no code
 * of their own here. A change to the table's columns has to be repeated in the field, the filter,
 * the list column and the log texts, since each names the column for itself.
 */
#include "registers/GruposClientes.h"

#include "platform/db/DataSet.h"

using namespace cadastro;

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for callers that hold it. The initialisers must follow the order in which Definicao declares its
// members, or the code does not compile.
const Definicao& DefinicaoGruposClientes() {
    // The query ends in a space and has no WHERE, since the filter condition brings its own. The
    // name in parametro must match the placeholder in condicao, here filtro and :filtro.
    static const Definicao d{
        .tabela = "grupos_clientes",
        .chave = "id_grupo_clientes",
        .campos = {{.coluna = "descricao",
                    .rotulo = QStringLiteral("Descrição"),
                    .tamanho = 50,
                    .obrigatorio = QStringLiteral("O campo da descrição precisa ser preenchido."),
                    .perguntaRepetido = QStringLiteral(
                        "Já existe um grupo de clientes com essa descrição, deseja cadastrar "
                        "outro com a mesma descrição ?")}},
        .consulta = QStringLiteral("SELECT * FROM grupos_clientes "),
        .filtros = {{.condicao = QStringLiteral("WHERE descricao LIKE :filtro"),
                     .parametro = QStringLiteral("filtro")}},
        .colunas = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = QStringLiteral("01.01.01"),
                       .alterar = QStringLiteral("01.01.02"),
                       .excluir = QStringLiteral("01.01.03")},
        .vinculos = {{"clientes", QStringLiteral(" cliente"), QStringLiteral(" clientes")}},
        .substantivo =
            Substantivo{QStringLiteral("grupo de clientes"), QStringLiteral("grupos de clientes")},
        .textos =
            {.tituloNovo = QStringLiteral("Cadstramento de Novos Grupos de Clientes"),
             .selecioneAlterar =
                 QStringLiteral("É necessário escolher o grupo de clientes que deseja alterar"),
             .selecioneExcluir =
                 QStringLiteral("É necessário escolher o grupo de clientes que deseja excluir"),
             .falhaCadastrar = QStringLiteral(
                 "Não foi possível cadastrar o grupo de clientes. Tente novamente, caso o "
                 "problema persista entre em contato com o suporte técnico.Mensagem de "
                 "erro:{erro}"),
             .falhaAlterar = QStringLiteral(
                 "Não foi possível alterar o grupo de clientes. Tente novamente, caso o problema "
                 "persista entre em contato com o suporte técnico.Mensagem de erro:{erro}"),
             .logNovo = QStringLiteral("Novo grupo de clientes cadastrado, descrição:{DESCRICAO}"),
             .logAlterado =
                 QStringLiteral("Grupo de clientes alterado, desc.antiga:{DESCRICAO:antigo} nova "
                                "desc.:{DESCRICAO}"),
             .logExcluido = QStringLiteral(
                 "Exclusão de grupo de clientes, código:{CODIGO}, descricao:{DESCRICAO}")},
        .lista = {.mostrarTodosLimpaFiltro = true},
    };
    return d;
}
