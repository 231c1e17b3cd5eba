#include "registers/Bancos.h"

#include "platform/db/DataSet.h"

using namespace cadastro;

const Definicao& DefinicaoBancos() {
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
        .textos =
            {.tituloLista = QStringLiteral("Manutenção de Bancos"),
             .tituloNovo = QStringLiteral("Cadastramento de Novos Bancos"),
             .tituloAlterar = QStringLiteral("Alteração de um Banco"),
             .selecioneAlterar =
                 QStringLiteral("É necessário escolher o banco que deseja alterar."),
             .selecioneExcluir =
                 QStringLiteral("É necessário escolher o banco que deseja excluir."),
             .confirmaExclusao = QStringLiteral("Confirma a exclusão desse banco ?"),
             .vinculadoInicio =
                 QStringLiteral("O banco não pode ser excluído pois está vinculado a "),
             .vinculadoFim = QStringLiteral(
                 ". Excluindo ou alterando o(s) vínculo(s) o banco poderá ser excluído."),
             .naoEncontrado = QStringLiteral("O banco não foi encontrado."),
             .cadastrado = QStringLiteral("Banco cadastrado com sucesso."),
             .cadastradoRenumerado = QStringLiteral(
                 "Banco cadastrado com sucesso, o código {CODIGO:digitado} que foi digitado já "
                 "estava sendo utilizado por outro banco, o sistema gerou automaticamente um novo "
                 "código para o novo banco cadastrado, o código {CODIGO}."),
             .alterado = QStringLiteral("Banco alterado com sucesso."),
             .excluido = QStringLiteral("Banco excluído com sucesso."),
             .falhaCadastrar = QStringLiteral(
                 "Não foi possível cadastrar o banco. Tente novamente, caso o problema persista "
                 "entre em contato com o suporte técnico."),
             .falhaAlterar = QStringLiteral(
                 "Não foi possível alterar o banco. Tente novamente, caso o problema persista "
                 "entre em contato com o suporte técnico."),
             .falhaExcluir = QStringLiteral(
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
