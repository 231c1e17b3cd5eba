#include "core/usuarios/DataModuleUsuarios.h"

#include "core/Ambiente.h"
#include "core/Mensagens.h"
#include "core/startup/DataModuleConfiguracoes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

TdmUsuarios::TdmUsuarios(QObject* parent) : QObject(parent), CdsUsuarios(new db::DataSet(this)) {
    CdsUsuarios->setKeyFields({QStringLiteral("ID_USUARIO")});
    CdsUsuarios->setLabels({{QStringLiteral("NOME"), QStringLiteral("Nome do Usuário")},
                            {QStringLiteral("LOGIN"), QStringLiteral("Login")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("Perfil")}});
    CdsUsuarios->setBeforeOpen([](db::DataSet& ds) { ds.setIndex(db::DataSet::DefaultOrder); });
}

TdmUsuarios& dmUsuarios() {
    static TdmUsuarios* dm = new TdmUsuarios;
    return *dm;
}

int TdmUsuarios::NroUsuariosAdministradoresAtivos() {
    db::Query q(
        QStringLiteral("SELECT COUNT(id_usuario) AS quantidade FROM usuarios "
                       "WHERE id_perfil = 1 AND ativo = 'S' "));
    return int(q.scalar().toInt());
}

bool TdmUsuarios::EhAdministradorAtivo(int idUsuario) {
    db::Query q(
        QStringLiteral("SELECT COUNT(id_usuario) FROM usuarios WHERE id_usuario = :id "
                       "AND id_perfil = 1 AND ativo = 'S'"));
    q.bind(QStringLiteral("id"), idUsuario);
    return q.scalar().toInt() > 0;
}

void VerificaUltimoAdministrador() {
    if (AMB().AMB_Login != ChaveLogin::Ligado) return;
    if (TdmUsuarios::NroUsuariosAdministradoresAtivos() != 0) return;
    TdmConfiguracoes::instancia().DesabilitaLogin();
    ExibeMensagem(QStringLiteral(
        "O login/senha de usuários foi desabilitado, pois é necessário ter pelo menos um usuário "
        "ativo com o perfil de administrador cadastrado no sistema."));
}
