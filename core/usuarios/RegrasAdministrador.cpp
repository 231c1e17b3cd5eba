/*
 * Keeps the system from running with login on and no active administrator. PodeGravarUsuario and
 * RecusaExcluirUsuario look ahead and refuse a change or deletion; VerificaUltimoAdministrador
 * looks at the stored result afterwards and switches login off if nobody is left. They share the
 * session's AMB_Login and the counts of TdmUsuarios.
 */
#include "core/usuarios/RegrasAdministrador.h"

#include "core/Mensagens.h"
#include "core/ambiente/Sessao.h"
#include "core/startup/DataModuleConfiguracoes.h"
#include "core/usuarios/DataModuleUsuarios.h"

using namespace cadastro;

namespace {

// While login is on, the last active administrator stays one: removing, demoting or
// deactivating him would switch login off and open every screen to whoever sits at the
// workstation.
bool ehUltimoAdministrador(qint64 id) {
    // With login off no query runs. The user is known to be an active administrator before the
    // count is read, so a count of 1 can only be him; with 2 another one remains.
    return AmbSessao().AMB_Login == ChaveLogin::Ligado &&
           TdmUsuarios::EhAdministradorAtivo(int(id)) &&
           TdmUsuarios::NroUsuariosAdministradoresAtivos() <= 1;
}

}  // namespace

bool PodeGravarUsuario(const Registro& r, ModoEntrada modo, qint64 id) {
    const bool continuaAdministrador = r.value(QStringLiteral("ATIVO")).toString() == u"S" &&
                                       r.value(QStringLiteral("ID_PERFIL")).toInt() == 1;
    // A new user cannot lower the number of administrators, so only Alterar is checked. The
    // queries come last, for a record that gives up ATIVO = S or profile 1.
    if (modo != ModoEntrada::Alterar || continuaAdministrador || !ehUltimoAdministrador(id))
        return true;
    ExibeMensagem(QStringLiteral(
        "Esse usuário é o único usuário ativo com o perfil de administrador, ele não pode ser "
        "inativado nem mudar de perfil enquanto o login/senha estiver habilitado."));
    return false;
}

std::optional<QString> RecusaExcluirUsuario(qint64 id) {
    if (AmbSessao().AMB_Login == ChaveLogin::Ligado && id == AmbSessao().AMB_IdUsuario)
        return QStringLiteral(
            "Você não pode excluir o usuário estando logado com ele, para "
            "excluir esse usuário saia do sistema e entre no sistema com outro "
            "login e senha.");
    if (!ehUltimoAdministrador(id)) return std::nullopt;
    return QStringLiteral(
        "Esse usuário é o único usuário ativo com o perfil de administrador, ele não pode ser "
        "excluído enquanto o login/senha estiver habilitado.");
}

void VerificaUltimoAdministrador() {
    if (AmbSessao().AMB_Login != ChaveLogin::Ligado) return;
    if (TdmUsuarios::NroUsuariosAdministradoresAtivos() != 0) return;
    TdmConfiguracoes::instancia().DesabilitaLogin();
    ExibeMensagem(QStringLiteral(
        "O login/senha de usuários foi desabilitado, pois é necessário ter pelo menos um usuário "
        "ativo com o perfil de administrador cadastrado no sistema."));
}
