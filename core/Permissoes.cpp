/*
 * Grants module permissions to profiles and checks them. The writer and the check recompute the
 * same MD5, so the stored column is only compared, never decoded. TemPermissao takes the profile
 * from the session, reads its first row for the code and lets RetornaPermissao judge the stored
 * seal.
 */
#include "core/Permissoes.h"

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/ambiente/Sessao.h"
#include "platform/db/Query.h"

// Row 57 of profile 3, granted, hashes "57|3|S|PERMISSAO"; the bars keep 5 and 73 from giving the
// same text.
QString SeloPermissao(int idPermissaoPerfil, int idPerfil, bool concedida) {
    return core::GeraMD5(QStringLiteral("%1|%2|%3|PERMISSAO")
                             .arg(idPermissaoPerfil)
                             .arg(idPerfil)
                             .arg(concedida ? QLatin1Char('S') : QLatin1Char('N')));
}

void InsertPermissaoPerfil(int idPerfil, const QString& codigoModulo, const QString& modulo) {
    // The key comes before the insert because the seal is computed from it; both must use this
    // same id.
    const int id = int(core::RetornaProximoId("permissoes_perfis", "id_permissao_perfil"));
    db::Query::execute(
        QStringLiteral("INSERT INTO permissoes_perfis (id_permissao_perfil, id_perfil,"
                       " codigo_modulo, modulo, permissao ) VALUES (:id_permissao_perfil,"
                       " :id_perfil, :codigo_modulo, :modulo, :permissao)"),
        {{QStringLiteral("id_permissao_perfil"), id},
         {QStringLiteral("id_perfil"), idPerfil},
         {QStringLiteral("codigo_modulo"), codigoModulo},
         {QStringLiteral("modulo"), modulo},
         {QStringLiteral("permissao"), SeloPermissao(id, idPerfil, true)}});
}

QString RetornaPermissao(int idPermissaoPerfil, int idPerfil, const QString& permissaoMD5) {
    return permissaoMD5 == SeloPermissao(idPermissaoPerfil, idPerfil, true) ? QStringLiteral("S")
                                                                            : QStringLiteral("N");
}

bool TemPermissao(const QString& codigoModulo, bool mostraMensagem) {
    const AmbienteSessao& amb = AmbSessao();
    // These two shortcuts come before the query, so neither case needs a row in the table.
    if (amb.AMB_Login == ChaveLogin::Desligado) return true;
    if (amb.AMB_IdPerfilUsuario == 1) return true;

    // A profile may hold two rows of one code; the one with the lower key decides, always.
    db::Query q(
        QStringLiteral("SELECT id_permissao_perfil, permissao FROM permissoes_perfis"
                       " WHERE id_perfil = :id_perfil AND codigo_modulo = :codigo_modulo"
                       " ORDER BY id_permissao_perfil"));
    q.bind(QStringLiteral("id_perfil"), amb.AMB_IdPerfilUsuario);
    q.bind(QStringLiteral("codigo_modulo"), codigoModulo);
    q.exec();
    // Starts as denied, so a profile without a row for the code is refused.
    bool permitido = false;
    if (q.next())
        permitido = RetornaPermissao(int(q.value(0).toInt()), amb.AMB_IdPerfilUsuario,
                                     q.value(1).toString()) == QLatin1String("S");
    // Closed before the message, so the query is not left open while ExibeMensagem runs.
    q.close();
    if (!permitido && mostraMensagem)
        ExibeMensagem(QStringLiteral("Sem permissão para entrar nesse módulo."));
    return permitido;
}
