/*
 * Describes the document type register as data and adds a check that a type exists. The definition
 * is built once and supplies the data module, entry form and list screen with their table, single
 * field, query, permissions and messages, so a change to the register's behaviour starts there.
 */
#include "registers/TiposDocumentos.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using namespace cadastro;

const Definicao& DefinicaoTiposDocumentos() {
    // The filter brings its own WHERE, so consulta must stay without one and end in a space or the
    // joined SQL would break. The vinculos entries name the tables that refer to a document type,
    // each with a singular and a plural wording. In the log texts the names in braces are columns,
    // and the antigo suffix marks the value before the edit: renaming "Boleto" to "Duplicata"
    // should read as old "Boleto", new "Duplicata".
    static const Definicao d{
        .tabela = "tipos_documentos",
        .chave = "id_tipo_documento",
        .campos = {{.coluna = "descricao",
                    .rotulo = QStringLiteral("Descriçao do Tipo de Documento"),
                    .tamanho = 30,
                    .obrigatorio = QStringLiteral(
                        "O campo da descrição do tipo do documento precisa ser preenchido."),
                    .perguntaRepetido = QStringLiteral(
                        "Já existe um tipo de documentos com essa descrição, deseja cadastrar "
                        "outro com a mesma descrição ?")}},
        .consulta = QStringLiteral("SELECT * FROM tipos_documentos  "),
        .filtros = {{.condicao = QStringLiteral("WHERE descricao LIKE :descricao"),
                     .parametro = QStringLiteral("descricao")}},
        .colunas = {{QStringLiteral("DESCRICAO"), QStringLiteral("Tipo de Documento")}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .permissoes = {.novo = QStringLiteral("01.08.01"),
                       .alterar = QStringLiteral("01.08.02"),
                       .excluir = QStringLiteral("01.08.03")},
        .vinculos = {{"contas_pagar", QStringLiteral(" lançamento de contas a pagar"),
                      QStringLiteral(" lançamentos de contas a pagar")},
                     {"contas_receber", QStringLiteral(" lançamento de contas a receber"),
                      QStringLiteral(" lançamentos de contas a receber")}},
        .substantivo =
            Substantivo{QStringLiteral("tipo de documento"), QStringLiteral("tipos de documentos")},
        .textos =
            {.tituloNovo = QStringLiteral("Cadstramento de Novos Tipos de Documentos"),
             .falhaCadastrar = QStringLiteral(
                 "Não foi possível cadastrar o tipo de documento. Tente novamente, caso o "
                 "problema persista entre em contato com o suporte técnico.Mensagem de "
                 "erro:{erro}"),
             .falhaAlterar = QStringLiteral(
                 "Não foi possível alterar o tipo de documento. Tente novamente, caso o problema "
                 "persista entre em contato com o suporte técnico.Mensagem de erro:{erro}"),
             .logNovo = QStringLiteral("Novo tipo de documento cadastrado, descrição:{DESCRICAO}"),
             .logAlterado =
                 QStringLiteral("Tipo de documento alterado, desc.antiga:{DESCRICAO:antigo} nova "
                                "desc.:{DESCRICAO}"),
             .logExcluido = QStringLiteral("Exclusão de tipo de documento, descricao:{DESCRICAO}")},
    };
    return d;
}

// Looks the type up by its key and selects that same key. A matching row therefore cannot give a
// null, and a null result means that no such type exists, as for a key of 0 that no row has.
bool TDmTiposDocumentos::Existe(int IdTipoDocumento) {
    db::Query q(
        QStringLiteral("SELECT id_tipo_documento FROM tipos_documentos WHERE "
                       "id_tipo_documento = :id_tipo_documento"));
    q.bind(QStringLiteral("id_tipo_documento"), IdTipoDocumento);
    return !q.scalar().isNull();
}
