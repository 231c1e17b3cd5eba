/*
 * Declares the register of user profiles and its entry form. DefinicaoPerfis gives the generic
 * register code the table, texts and hooks: profile 1 is refused for change and deletion, and a
 * description must be unique. A new profile gets its permission rows right after it is written,
 * and a deleted one loses them first. TfDadosPerfis adds only its title and a handle to the
 * description field.
 */
#include "core/usuarios/uDadosPerfis.h"

#include "core/Mensagens.h"
#include "core/Permissoes.h"
#include "core/controls/EditZk.h"
#include "platform/db/Query.h"

using namespace cadastro;

namespace {

const QString kAdministrador =
    QStringLiteral(" Esse é o perfil de usuários que possuem acesso a todo o sistema.");

// The administrator profile (1) is neither changed nor deleted.
std::function<std::optional<QString>(qint64)> recusaAdministrador(const QString& acao) {
    // The returned function holds its own copy of acao, since it is stored in the static
    // definition and outlives this call. With "alterado" the text becomes "O perfil ADMINISTRADOR
    // não pode ser alterado." followed by kAdministrador, whose leading blank separates the
    // sentences. Any id but 1 gives nullopt, which lets the action go on.
    return [acao](qint64 id) -> std::optional<QString> {
        if (id != 1) return std::nullopt;
        return QStringLiteral("O perfil ADMINISTRADOR não pode ser ") + acao + QLatin1Char('.') +
               kAdministrador;
    };
}

// Looks for another profile with the same description and tells the user when there is one; false
// stops the save.
bool descricaoLivre(const Registro& r, ModoEntrada modo, qint64 id) {
    db::Query q(
        QStringLiteral("SELECT descricao FROM perfis WHERE id_perfil <> :id_perfil AND "
                       "descricao = :descricao"));
    // A profile being changed must not collide with itself: saving profile 5 with its description
    // untouched finds only row 5, which the condition excludes. A new profile has no row to leave
    // out, so -1 stands in for its key.
    q.bind(QStringLiteral("id_perfil"), modo == ModoEntrada::Alterar ? id : -1);
    q.bind(QStringLiteral("descricao"), r.value(QStringLiteral("DESCRICAO")));
    // A row found by equality cannot have a null description, so null here means that no row
    // matched.
    if (q.scalar().isNull()) return true;
    ExibeMensagem(QStringLiteral(
        "Descrição já cadastrada, não pode existir dois perfis com a mesma descrição."));
    return false;
}

}  // namespace

const Definicao& DefinicaoPerfis() {
    static const Definicao d{
        .tabela = "perfis",
        .chave = "id_perfil",
        .campos = {{.coluna = "descricao",
                    .rotulo = QStringLiteral("Descriçao do Perfil de Usuários"),
                    .tamanho = 30,
                    .obrigatorio = QStringLiteral(
                        "O campo da descrição do perfil de usuários precisa ser preenchido.")}},
        .consulta = QStringLiteral("SELECT * FROM perfis  "),
        .filtros = {{.condicao = QStringLiteral("WHERE descricao LIKE :descricao"),
                     .parametro = QStringLiteral("descricao")}},
        .colunas = {{QStringLiteral("DESCRICAO"),
                     QStringLiteral("Descrição do Perfil de Usuários")}},
        .colunaOrdemInicial = QStringLiteral("DESCRICAO"),
        .vinculos = {{"usuarios", QStringLiteral(" usuário"), QStringLiteral(" usuários")}},
        .aposGravar = AposGravar::Espelha,
        .substantivo =
            Substantivo{QStringLiteral("perfil de usuários"), QStringLiteral("perfis de usuários")},
        .textos =
            {.selecioneAlterar =
                 QStringLiteral("É necessário escolher o perfil de usários que deseja alterar."),
             .selecioneExcluir =
                 QStringLiteral("É necessário escolher o perfil de usuários deseja excluir."),
             .falhaCadastrar =
                 QStringLiteral("Não foi possível cadastrar o perfil de usuários. Mensagem:{erro}"),
             .falhaAlterar =
                 QStringLiteral("Não foi possível alterar o perfil de usuários. Mensagem:{erro}"),
             .falhaExcluir =
                 QStringLiteral("Não foi possível excluir o perfil de usuários, Mensagem:{erro}"),
             .logNovo = QStringLiteral("Novo perfil cadastrado, descrição:{DESCRICAO} "),
             .logAlterado = QStringLiteral("Perfil alterado, descrição antiga:{DESCRICAO:antigo}, "
                                           "nova descrição:{DESCRICAO}"),
             .campoLogAlterado = QStringLiteral("DESCRICAO"),
             .logExcluido = QStringLiteral("Perfil excluído, descricao:{DESCRICAO}")},
        .ganchos = {.recusaAlterar = recusaAdministrador(QStringLiteral("alterado")),
                    .recusaExcluir = recusaAdministrador(QStringLiteral("excluído")),
                    .valida = descricaoLivre,
                    .aposEscrever =
                        [](const Registro&, ModoEntrada modo, qint64 id, db::Connection&) {
                            // A renamed profile keeps the permissions it has; inserting them again
                            // would give it a second row for its codes. Any other mode creates a
                            // profile, which receives one row for each entry of CodigosPermissao,
                            // so the permission editor has them all to work on.
                            if (modo == ModoEntrada::Alterar) return;
                            for (const CodigoPermissao& c : CodigosPermissao())
                                InsertPermissaoPerfil(int(id), QString::fromUtf8(c.codigo),
                                                      QString::fromUtf8(c.modulo));
                        },
                    .antesDeExcluir =
                        [](qint64 id, db::Connection& c) {
                            // The permission rows refer to the profile by id_perfil and go before
                            // it, on the connection handed in, so that no rows stay behind for a
                            // profile that is gone.
                            db::Query::execute(
                                QStringLiteral(
                                    "DELETE FROM permissoes_perfis WHERE id_perfil = :id_perfil"),
                                {{QStringLiteral("id_perfil"), id}}, c);
                        }},
    };
    return d;
}

// The base class receives the definition first, and edit() then fetches the control by column
// name, so the name here must match the coluna declared in DefinicaoPerfis.
TfDadosPerfis::TfDadosPerfis(QWidget* parent)
    : TfDadosCadastro(DefinicaoPerfis(), parent), edDescricao(edit(QStringLiteral("descricao"))) {
    setWindowTitle(QStringLiteral("Perfis de Usuários"));
}
