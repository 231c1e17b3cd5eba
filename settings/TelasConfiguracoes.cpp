#include "settings/TelasConfiguracoes.h"

#include "settings/uConfigOrdensServicos.h"
#include "settings/uConfiguracoesOrcamentosOS.h"
#include "settings/uConfiguracoesOrcamentosVendas.h"
#include "settings/uConfiguracoesVendas.h"
#include "settings/uConfiguracoesVendasConsignadas.h"
#include "shell/RegistroTelas.h"

void RegistraTelasConfiguracoes() {
    RegistraTela<TfConfigOrdensServicos>(QStringLiteral("mConfiguracoesOrdensServicos"));
    RegistraTela<TfConfiguracoesVendas>(QStringLiteral("mConfiguracoesVendas"));
    RegistraTela<TfConfiguracoesVendasConsignadas>(QStringLiteral("mConfiguracoesVendasConsignadas"));
    RegistraTela<TfConfiguracoesOrcamentosOS>(QStringLiteral("mConfiguracoesOrcamentosOS"));
    RegistraTela<TfConfiguracoesOrcamentosVendas>(QStringLiteral("mConfiguracoesOrcamentosVendas"));
}
