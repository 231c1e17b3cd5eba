/*
 * Registers the screens of the utilities and help menus. Only a factory is stored for each, so no
 * screen is built until its entry is opened. Each name must be in the menu table, or RegistraTela
 * throws.
 */
#include "shell/TelasUtilitarios.h"

#include "shell/RegistroTelas.h"
#include "shell/uBackup.h"
#include "shell/uCabecalhoRelatorios.h"
#include "shell/uConfiguracoesTelaPrincipal.h"
#include "shell/uDadosEmpresa.h"
#include "shell/uInformacoesSistema.h"

void RegistraTelasUtilitarios() {
    RegistraTela<TfDadosEmpresa>(QStringLiteral("mDadosEmpresa"));
    RegistraTela<TfCabecalhoRelatorios>(QStringLiteral("mConfiguracoesCabecalhosRelatorios"));
    RegistraTela<TfConfiguracoesTelaPrincipal>(QStringLiteral("mConfiguracoesTelaPrincipal"));
    RegistraTela<TfBackup>(QStringLiteral("mBackup"));
    RegistraTela<TfRestauraBackup>(QStringLiteral("mRestauracaoBackup"));
    RegistraTela<TfInformacoesSistema>(QStringLiteral("InformaessobreoSistema1"));
}
