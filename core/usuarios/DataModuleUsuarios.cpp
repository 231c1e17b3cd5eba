/*
 * Declares the users register as data and answers what the administrator rules ask about the
 * stored users. DefinicaoUsuarios describes table, fields, list, texts and hooks; TdmUsuarios
 * passes it to the generic register code, and the user entry form takes its controls from the same
 * object. For a save, the hooks compare the two typed passwords, let PodeGravarUsuario refuse, and
 * replace the password by its digest. After a save attempt or a deletion,
 * VerificaUltimoAdministrador checks what the database then holds.
 */
#include "core/usuarios/DataModuleUsuarios.h"

#include "core/Funcoes.h"
#include "core/usuarios/RegrasAdministrador.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

using namespace cadastro;

namespace {

// The fields declare their columns in lower case, but the hooks address a Registro by the
// upper-case name, so this key has to stay upper case.
const QString kSenha = QStringLiteral("SENHA");

}  // namespace

const Definicao& DefinicaoUsuarios() {
    // Built on the first call and returned by reference from then on, so the data module and the
    // entry form share one description. The query uses an outer join because a user may have no
    // profile (semNenhum); an inner join would drop such users from the list. ATIVO is offered as
    // SIM or NÃO but kept as S or N, the letters that the counts below and PodeGravarUsuario
    // compare with.
    static const Definicao d{
        .tabela = "usuarios",
        .chave = "id_usuario",
        .campos =
            {{.coluna = "nome",
              .rotulo = QStringLiteral("Nome Completo do Usuário"),
              .tamanho = 50,
              .obrigatorio = QStringLiteral("O campo do nome do usuário precisa ser preenchido, "
                                            "preencha o campo do nome do usuário e tente "
                                            "novamente.")},
             {.coluna = "login",
              .rotulo = QStringLiteral("Login"),
              .tamanho = 20,
              .obrigatorio = QStringLiteral("O campo do login precisa ser preenchido, preencha o "
                                            "campo do login e tente novamente."),
              .recusaRepetido = QStringLiteral(
                  "Esse login já está sendo usuado por outro usuário, tente outro login.")},
             {.coluna = "senha",
              .rotulo = QStringLiteral("Senha"),
              .tipo = Campo::Tipo::Senha,
              .tamanho = 50,
              .obrigatorio = QStringLiteral("O campo da senha precisa ser preenchido, preencha o "
                                            "campo da senha e tente novamente."),
              .confereRegistro =
                  [](const Registro& r) {
                      // An empty string accepts the record, any other text is the refusal. Both
                      // values must still be as typed here: antesDeGravar turns only SENHA into a
                      // digest, after which two equal passwords would no longer match. RSENHA
                      // serves this comparison and is not stored (gravado = false).
                      return r.value(kSenha) == r.value(QStringLiteral("RSENHA"))
                                 ? QString()
                                 : QStringLiteral(
                                       "As senhas não estão iguais, digite novamente a "
                                       "senha e repita a senha.");
                  }},
             {.coluna = "rsenha",
              .rotulo = QStringLiteral("Repita a Senha"),
              .tipo = Campo::Tipo::Senha,
              .tamanho = 50,
              .gravado = false},
             {.coluna = "ativo",
              .rotulo = QStringLiteral("Ativo"),
              .tipo = Campo::Tipo::Opcoes,
              .opcoes = {{"SIM", "S"}, {"NÃO", "N"}}},
             {.coluna = "id_perfil",
              .rotulo = QStringLiteral("Perfil do Usuário"),
              .lista = Lista{.tabela = "perfis",
                             .chave = "id_perfil",
                             .exibe = "descricao",
                             .semNenhum = true,
                             .botaoNovo = QStringLiteral("btnNPerfil"),
                             .dicaNovo = QStringLiteral(
                                 "Novo Perfil|Faz o cadastramento de um novo perfil.")}}},
        .consulta = QStringLiteral(
            "SELECT u.id_usuario,  u.nome, u.login, u.senha, u.id_perfil, u.ativo, p.descricao "
            "FROM usuarios u LEFT OUTER JOIN perfis p ON (u.id_perfil = p.id_perfil ) "),
        .filtros = {{QStringLiteral("Login"), QStringLiteral("WHERE login LIKE :login"),
                     QStringLiteral("login")},
                    {QStringLiteral("Nome"), QStringLiteral("WHERE nome LIKE :nome"),
                     QStringLiteral("nome")}},
        .filtroPadrao = 1,
        .colunas = {{QStringLiteral("NOME"), QStringLiteral("Nome"), 300},
                    {QStringLiteral("LOGIN"), QStringLiteral("Login"), 150},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Perfil"), 150}},
        .colunaOrdemInicial = QStringLiteral("NOME"),
        .colunaSituacao = QStringLiteral("ATIVO"),
        .situacoesVermelhas = {QStringLiteral("N")},
        .intervaloStatus = 5000,
        .substantivo =
            Substantivo{QStringLiteral("usuário"), QStringLiteral("usuários"), Estilo::Principal},
        .textos =
            {.tituloNovo = QStringLiteral("Inclusão de Novos Usuários"),
             .confirmaExclusao = QStringLiteral(
                 "Excluindo esse usuário você também vai excluir todos os logs desse usuário. "
                 "Confirma a exclusão deste usuário ?"),
             .falhaExcluir = QStringLiteral(
                 "Não foi possível excluir o usuário, tente novamente caso o problema persista "
                 "entre em contato com o suporte técnico. Mensagem:{erro}"),
             .logNovo = QStringLiteral("Novo usuário cadastrado, login:{LOGIN}, nome:{NOME}."),
             .logAlterado = QStringLiteral(
                 "Usuário alterado, login antigo:{LOGIN:antigo}, novo login:{LOGIN}."),
             .logAlteradoIgual = QStringLiteral("Usuário alterado, login:{LOGIN}."),
             .campoLogAlterado = QStringLiteral("LOGIN"),
             .logExcluido = QStringLiteral("Usuário excluído, login:{LOGIN}, nome:{NOME}.")},
        .ganchos = {
            .recusaExcluir = RecusaExcluirUsuario,
            .valida = PodeGravarUsuario,
            .antesDeExcluir =
                [](qint64 id, db::Connection& c) {
                    // The user's log rows go first, on the connection handed in, so they share the
                    // fate of the deletion they belong to. The confirmation text announces this
                    // loss; keep the two in step.
                    db::Query::execute(
                        QStringLiteral("DELETE FROM log_usuarios WHERE id_usuario = :id_usuario"),
                        {{QStringLiteral("id_usuario"), id}}, c);
                },
            // Only the digest of the login followed by the password is stored: what the login
            // dialog compares.
            .antesDeGravar =
                [](Registro& r, ModoEntrada) {
                    // The login is part of the digested text, so the same password gives another
                    // digest under another login: ANA with 123 digests ANA123, BIA with 123
                    // digests BIA123. A changed login therefore needs a new digest made from the
                    // typed password.
                    r[kSenha] = core::GeraMD5(r.value(QStringLiteral("LOGIN")).toString() +
                                              r.value(kSenha).toString());
                },
            .aposTentarGravar = VerificaUltimoAdministrador,
            .aposExcluir = [](qint64) { VerificaUltimoAdministrador(); }},
        .ordemValidacao = {QStringLiteral("NOME"), QStringLiteral("SENHA"),
                           QStringLiteral("LOGIN")},
        .lista = {.temSelecionar = true, .recarregaAposFalha = true},
    };
    return d;
}

// CdsUsuarios is initialised from the inherited lista once the base constructor has run, so both
// names point to the same dataset.
TdmUsuarios::TdmUsuarios(QObject* parent) : TDmCadastro(DefinicaoUsuarios(), parent) {}

// The static holds only a pointer, so no destructor of the module runs when the program's statics
// are torn down.
TdmUsuarios& dmUsuarios() {
    static TdmUsuarios* dm = new TdmUsuarios;
    return *dm;
}

// Counts in the database on each call, so a caller sees the effect of the save or deletion just
// made. With three users of profile 1, one of them inactive, the result is 2. COUNT yields a row
// even when nobody matches, so the answer is then 0, not null.
int TdmUsuarios::NroUsuariosAdministradoresAtivos() {
    db::Query q(
        QStringLiteral("SELECT COUNT(id_usuario) AS quantidade FROM usuarios "
                       "WHERE id_perfil = 1 AND ativo = 'S' "));
    return int(q.scalar().toInt());
}

// The test uses the stored row, not values being edited, which lets PodeGravarUsuario compare the
// state before a change with the one asked for. An unknown key counts 0 and gives false.
bool TdmUsuarios::EhAdministradorAtivo(int idUsuario) {
    db::Query q(
        QStringLiteral("SELECT COUNT(id_usuario) FROM usuarios WHERE id_usuario = :id "
                       "AND id_perfil = 1 AND ativo = 'S'"));
    q.bind(QStringLiteral("id"), idUsuario);
    return q.scalar().toInt() > 0;
}
