/*
 * Describes the bank register as data instead of code: table, key, fields, filters, list columns,
 * permissions, links and messages sit in one Definicao. The data module, the entry form and the
 * list are templates over this function, so a change here reaches all three. Column names and the
 * placeholders in the texts must keep matching the table's columns.
 */
#include "registers/Bancos.h"

#include "platform/db/DataSet.h"

using namespace cadastro;

// The query ends in a space and each filter starts with WHERE, so together they read "SELECT *
// FROM bancos WHERE nome LIKE :nome"; keep both when editing. A repeated name only raises a
// question, while a code already in use has a refusal text. The two change texts differ in whether
// the code moved: one carries the old and the new code, say 33 and 34, the other a single code.
// The link texts bring their own leading space.
const Definicao& DefinicaoBancos() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for whoever holds it.
    static const Definicao d{
        .tabela = "bancos",
        .chave = "id_banco",
        .codigo = Codigo{.tamanho = 4,
                         .obrigatorio = QStringLiteral("O campo do código precisa ser preenchido."),
                         .emUso = QStringLiteral("O código digitado pertence a outro banco já "
                                                 "cadastrado, tente outro código.")},
        .campos = {{.coluna = "nome",
                    .rotulo = QStringLiteral("Nome do Banco"),
                    .tamanho = 50,
                    .obrigatorio =
                        QStringLiteral("O campo do nome do banco precisa ser preenchido."),
                    .perguntaRepetido = QStringLiteral(
                        "Já existe um banco com essa descrição, deseja cadastrar outro com o "
                        "mesmo nome ?")}},
        .consulta = QStringLiteral("SELECT * FROM bancos "),
        .filtros = {{QStringLiteral("Código"), QStringLiteral("WHERE codigo = :codigo"),
                     QStringLiteral("codigo"), Parametro::Inteiro},
                    {QStringLiteral("Nome"), QStringLiteral("WHERE nome LIKE :nome"),
                     QStringLiteral("nome"), Parametro::Contem}},
        .filtroPadrao = 1,
        .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 80},
                    {QStringLiteral("NOME"), QStringLiteral("Nome"), 400}},
        .colunaOrdemInicial = QStringLiteral("NOME"),
        .permissoes = {.novo = QStringLiteral("01.05.01"),
                       .alterar = QStringLiteral("01.05.02"),
                       .excluir = QStringLiteral("01.05.03")},
        .vinculos = {{"cheques_recebidos", QStringLiteral(" cheque recebido"),
                      QStringLiteral(" cheques recebidos")},
                     {"contas", QStringLiteral(" conta bancária"),
                      QStringLiteral(" contas bancárias")},
                     {"fornecedores", QStringLiteral(" fornecedor"),
                      QStringLiteral(" fornecedores")}},
        .substantivo = Substantivo{QStringLiteral("banco"), QStringLiteral("bancos")},
        .textos =
            {.falhaExcluir = QStringLiteral(
                 "Não foi possível excluir o banco, tente novamente caso o problema persista entre "
                 "em contato com o suporte técnico, mensagem:{erro}"),
             .logNovo = QStringLiteral("Novo banco cadastrado, código:{CODIGO}, Nome:{NOME}"),
             .logAlterado = QStringLiteral(
                 "Banco alterado, código antigo:{CODIGO:antigo}, novo código:{CODIGO}"),
             .logAlteradoIgual = QStringLiteral("Banco alterado, código:{CODIGO}"),
             .campoLogAlterado = QStringLiteral("CODIGO"),
             .logExcluido = QStringLiteral("Banco excluído, código:{CODIGO}, Nome:{NOME}")},
        .lista = {.temSelecionar = true, .mantemFiltroEscolhido = true},
    };
    return d;
}
