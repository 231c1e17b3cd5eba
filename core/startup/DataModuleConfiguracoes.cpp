#include "core/startup/DataModuleConfiguracoes.h"

#include "core/ambiente/Sessao.h"
#include "platform/db/Query.h"

TdmConfiguracoes& TdmConfiguracoes::instancia() {
    static TdmConfiguracoes dm;
    return dm;
}

void TdmConfiguracoes::DesabilitaLogin() {
    db::Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'N' "));
    AmbSessao().AMB_Login = ChaveLogin::Desligado;
}
