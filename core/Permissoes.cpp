#include "core/Permissoes.h"

#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "platform/db/Query.h"

QString SeloPermissao(int idPermissaoPerfil, int idPerfil, bool concedida) {
    return core::GeraMD5(QStringLiteral("%1|%2|%3|PERMISSAO")
                             .arg(idPermissaoPerfil)
                             .arg(idPerfil)
                             .arg(concedida ? QLatin1Char('S') : QLatin1Char('N')));
}

void InsertPermissaoPerfil(int idPerfil, const QString& codigoModulo, const QString& modulo) {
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
