/*
 * Pairs the settings form classes with the text keys of the menu entries that open them, the class
 * passed as a template argument and the key as a string, so that one call at start covers the
 * whole area.
 */
#include "settings/TelasConfiguracoes.h"

#include "settings/uConfigOrdensServicos.h"
#include "settings/uConfiguracoesCadastros.h"
#include "settings/uConfiguracoesContas.h"
#include "settings/uConfiguracoesEstacao.h"
#include "settings/uConfiguracoesOrcamentosOS.h"
#include "settings/uConfiguracoesOrcamentosVendas.h"
#include "settings/uConfiguracoesVendas.h"
#include "settings/uConfiguracoesVendasConsignadas.h"
#include "shell/RegistroTelas.h"

namespace settings {

// The calls take nothing from one another, so their order carries no meaning; a new screen needs
// its header included above and one more line here.
void RegistraTelas() {
    // The key cannot be worked out from the class name: TfConfigOrdensServicos goes with
    // "mConfiguracoesOrdensServicos". Renaming a class must therefore leave its string as it is.
    RegistraTela<TfConfigOrdensServicos>(QStringLiteral("mConfiguracoesOrdensServicos"));
    RegistraTela<TfConfiguracoesVendas>(QStringLiteral("mConfiguracoesVendas"));
    RegistraTela<TfConfiguracoesVendasConsignadas>(
        QStringLiteral("mConfiguracoesVendasConsignadas"));
    RegistraTela<TfConfiguracoesOrcamentosOS>(QStringLiteral("mConfiguracoesOrcamentosOS"));
    RegistraTela<TfConfiguracoesOrcamentosVendas>(QStringLiteral("mConfiguracoesOrcamentosVendas"));
    RegistraTela<TfConfiguracoesContasReceber>(QStringLiteral("mConfiguracoesContasReceber"));
    RegistraTela<TfConfiguracoesContasPagar>(QStringLiteral("mConfiguracoesContasPagar"));
    // More classes are registered than settings headers are included, so a class need not have a
    // header of its own name.
    RegistraTela<TfConfiguracoesClientes>(QStringLiteral("mConfiguracoesClientes"));
    RegistraTela<TfConfiguracoesFornecedores>(QStringLiteral("mConfiguracoesFornecedores"));
    RegistraTela<TfConfiguracoesBuscaProdutos>(QStringLiteral("mConfiguracoesBuscaProdutos"));
    RegistraTela<TfConfiguracoesBuscaServicos>(QStringLiteral("mConfiguracoesBuscaServicos"));
    RegistraTela<TfConfiguracoesCasasDecimais>(QStringLiteral("mConfiguracoesCasasDecimais"));
    RegistraTela<TfConfiguracoesMovEstoque>(QStringLiteral("mConfiguracoesMovEstoque"));
    RegistraTela<TfConfiguracoesComissoes>(QStringLiteral("mConfiguracoesComissoes"));
    RegistraTela<TfConfiguracoesPedidosCompras>(QStringLiteral("mConfiguracoesPedidosCompras"));
    RegistraTela<TfConfiguracoesRecibos>(QStringLiteral("mConfiguracoesRecibos"));
    RegistraTela<TfConfiguracoesImpressora>(QStringLiteral("mConfiguracoesImpressora"));
    RegistraTela<TfConfiguracoesInicializacao>(QStringLiteral("mConfiguracoesInicializacao"));
    // Another pair whose names differ, ToolBar against BarraBotoes. The compiler checks the class
    // but not the text of the key.
    RegistraTela<TfConfiguracoesToolBar>(QStringLiteral("mConfiguracoesBarraBotoes"));
}

}  // namespace settings
