#include "core/startup/DataModuleConfiguracoes.h"

#include "core/Ambiente.h"
#include "platform/db/Query.h"

TdmConfiguracoes& TdmConfiguracoes::instancia() {
    static TdmConfiguracoes dm;
    return dm;
}

void TdmConfiguracoes::DesabilitaLogin() {
    db::Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'N' "));
    AMB().AMB_Login = ChaveLogin::Desligado;
}
