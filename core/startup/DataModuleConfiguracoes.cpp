/*
 * Stores the login switch as "S" or "N" in the settings row and keeps the session's copy in step.
 */
#include "core/startup/DataModuleConfiguracoes.h"

#include "core/ambiente/Sessao.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

TdmConfiguracoes& TdmConfiguracoes::instancia() {
    static TdmConfiguracoes dm;
    return dm;
}

void TdmConfiguracoes::GravaLogin(bool ligado) {
    db::Query::execute(
        QStringLiteral("UPDATE configuracoes SET login = :login"),
        {{QStringLiteral("login"), ligado ? QStringLiteral("S") : QStringLiteral("N")}});
}

void TdmConfiguracoes::DesabilitaLogin() {
    db::transact(db::Connection::instance(), [this] { GravaLogin(false); });
    // Reached only when the transaction did not throw, so a failed write leaves the session's
    // switch unchanged.
    AmbSessao().AMB_Login = ChaveLogin::Desligado;
}
