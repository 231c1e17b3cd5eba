/*
 * Calls the subsystems' registration routines in one fixed sequence: the company heading, the
 * screens, the report families, then the dialogs. It keeps no state and passes nothing between the
 * calls, so the order of the lines is what this code decides. No call is conditional and no result
 * is looked at; an exception from one would leave the routines after it unrun.
 */
#include "app/RegistraPrograma.h"

#include "core/RelatoriosCabecalho.h"
#include "finance/Telas.h"
#include "kits/Telas.h"
#include "purchasing/Telas.h"
#include "registers/Telas.h"
#include "reports/charts/Graficos.h"
#include "reports/dialogs/DialogoRelatorio.h"
#include "reports/finance/Cheques.h"
#include "reports/finance/Comissoes.h"
#include "reports/finance/Contas.h"
#include "reports/finance/Recibos.h"
#include "reports/finance/uRelatoriosCaixa.h"
#include "reports/finance/uRelatoriosContas.h"
#include "reports/finance/uRelatoriosFluxoCaixa.h"
#include "reports/finance/uRelatoriosLancamentosCartoes.h"
#include "reports/purchasing/RelatoriosMovEstoque.h"
#include "reports/purchasing/RelatoriosPedidosCompras.h"
#include "reports/registers/RelatoriosCadastros.h"
#include "reports/sales_stock/RelatoriosEstoque.h"
#include "reports/sales_stock/Telas.h"
#include "reports/sales_stock/uRelatoriosOrcamentosVendas.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "reports/sales_stock/uRelatoriosVendasConsignadas.h"
#include "reports/service_orders/RelatoriosOrdensServicos.h"
#include "reports/service_orders/uRelatoriosOrcamentosOS.h"
#include "reports/services_rendered/ServicosPrestados.h"
#include "sales/Telas.h"
#include "service_orders/Telas.h"
#include "settings/TelasConfiguracoes.h"
#include "shell/Telas.h"
#include "stock/telas/Telas.h"

namespace programa {

// main() calls this before it hands argc and argv to ExecutaPrograma, and has created no Qt
// application object by then, so a routine added here must not need one while it registers.
void RegistraPrograma() {
    RegistraCabecalhoEmpresa();
    // Screens first: the report families fill hooks of the screens below them.
    shell::RegistraTelas();
    registers::RegistraTelas();
    kits::RegistraTelas();
    purchasing::RegistraTelas();
    settings::RegistraTelas();
    finance::RegistraTelas();
    estoque::RegistraTelas();
    sales::RegistraTelas();
    ordens_servicos::RegistraTelas();
    reports::RegistraTelas();
    // A new report family goes from here on, after the screens whose hooks it may fill; a new
    // subsystem's screens go above.
    RegistraRelatoriosCaixa();
    RegistraRelatoriosContas();
    RegistraRelatoriosCheques();
    RegistraRelatoriosContasBancarias();
    RegistraRelatoriosFluxoCaixa();
    RegistraRelatoriosLancamentosCartoes();
    RegistraRelatoriosComissoes();
    RegistraRecibos();
    RegistraRelatoriosVendas();
    RegistraRelatoriosOrcamentosVendas();
    RegistraRelatoriosVendasConsignadas();
    RegistraRelatoriosEstoque();
    RegistraRelatoriosCadastros();
    RegistraRelatoriosMovEstoque();
    RegistraRelatoriosPedidosCompras();
    RegistraRelatoriosOrdensServicos();
    RegistraGraficos();
    RegistraRelatoriosOrcamentosOS();
    RegistraRelatoriosServicosPrestados();
    dialogos::RegistraDialogos();
}

}  // namespace programa
