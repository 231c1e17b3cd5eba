/*
 * Holds the definition of the supplier group register and two lookups by key on the same table.
 * The definition is plain data that the generic module, form and list of the header are built on,
 * while the lookups are static, query the database on each call and do not depend on the rows
 * loaded in the list. One lookup turns a code into its description, the other tells whether the
 * code exists.
 */
#include "registers/GruposFornecedores.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using namespace cadastro;

// One object serves all callers: it is made on the first call and later calls return the same
// reference. Initialisers must keep the declaration order of the members, and a text not named in
// textos keeps the default that its struct gives it.
const Definicao& DefinicaoGruposFornecedores() {
    static const Definicao d{
        .tabela = "grupos_fornecedores",
        .chave = "id_grupo_fornecedores",
        .campos = {{.coluna = "descricao",
                    .rotulo = QStringLiteral("Descriçao do Grupo de Fornecedores"),
                    .tamanho = 30,
                    .obrigatorio = QStringLiteral(
                        "O campo da descrição do grupo de fornecedoers precisa ser preenchido."),
                    .perguntaRepetido = QStringLiteral(
                        "Já existe um grupo de fornecedores com essa descrição, deseja cadastrar "
                        "outro com a mesma descrição ?")}},
        .consulta = QStringLiteral("SELECT * FROM grupos_fornecedores "),
        .filtros = {{.condicao = QStringLiteral("WHERE descricao LIKE :descricao"),
                     .parametro = QStringLiteral("descricao")}},
        .colunas = {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = QStringLiteral("01.24.01"),
                       .alterar = QStringLiteral("01.24.02"),
                       .excluir = QStringLiteral("01.24.03")},
        .vinculos = {{"fornecedores", QStringLiteral(" fornecedor"),
                      QStringLiteral(" fornecedores")}},
        .substantivo = Substantivo{QStringLiteral("grupo de fornecedores"),
                                   QStringLiteral("grupos de fornecedores")},
        .textos =
            {.falhaCadastrar = QStringLiteral(
                 "Não foi possível cadastrar o grupo de fornecedores. Tente novamente, caso o "
                 "problema persista entre em contato com o suporte técnico, mensagem:{erro}"),
             .falhaAlterar = QStringLiteral(
                 "Não foi possível alterar o grupo de fornecedores. Tente novamente, caso o "
                 "problema persista entre em contato com o suporte técnico, mensagem:{erro}"),
             .logNovo =
                 QStringLiteral("Novo grupo de fornecedores cadastrado, descriçao:{DESCRICAO}."),
             .logAlterado = QStringLiteral(
                 "Grupo de fornecedores alterado, descrição antiga:{DESCRICAO:antigo}, nova "
                 "descrição:{DESCRICAO}."),
             .campoLogAlterado = QStringLiteral("DESCRICAO"),
             .logExcluido =
                 QStringLiteral("Grupo de fornecedores excluído, descrição:{DESCRICAO}")},
    };
    return d;
}

// An unknown code and a group whose description is empty both give an empty string, so callers
// that must tell them apart need Existe.
QString TDmGruposFornecedores::RetornaDescricaoGrupoFornecedores(int IdGrupoFornecedores) {
    db::Query q(
        QStringLiteral("SELECT descricao FROM grupos_fornecedores WHERE "
                       "id_grupo_fornecedores = :id_grupo_fornecedores "));
    q.bind(QStringLiteral("id_grupo_fornecedores"), IdGrupoFornecedores);
    return q.scalar().toString();
}

// Selects the key rather than the description, because the key of a stored row is not null. A row
// with a null description therefore still counts as existing.
bool TDmGruposFornecedores::Existe(int IdGrupoFornecedores) {
    db::Query q(
        QStringLiteral("SELECT id_grupo_fornecedores FROM grupos_fornecedores WHERE "
                       "id_grupo_fornecedores = :id_grupo_fornecedores"));
    q.bind(QStringLiteral("id_grupo_fornecedores"), IdGrupoFornecedores);
    // The value is null only when no row matched. With groups 1 and 2 stored, code 2 gives true
    // and code 3 gives false.
    return !q.scalar().isNull();
}
