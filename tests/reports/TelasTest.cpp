/*
 * Calls the registration function of each subsystem in turn, then checks that the screen registry
 * and the hook structs of the sale, consignment, quotation and main windows were filled. The hooks
 * are only tested for being set; none is called and no window is opened. Registry and hooks are
 * state shared by the whole process, so the test empties both at the end.
 */
#include <gtest/gtest.h>

#include "kits/Telas.h"
#include "registers/Telas.h"
#include "reports/sales_stock/Telas.h"
#include "sales/Telas.h"
#include "sales/uDadosOrcamentosVendas.h"
#include "sales/uDadosVendas.h"
#include "sales/uDadosVendasConsignadas.h"
#include "sales/uManutVendas.h"
#include "sales/uManutVendasConsignadas.h"
#include "settings/TelasConfiguracoes.h"
#include "shell/RegistroTelas.h"
#include "shell/Telas.h"
#include "shell/uPrincipal.h"

namespace {

// What the program binds at start-up, each subsystem its own: the screens of every menu entry
// built so far, the printouts the sale offers, its item change and kits, and the F12 lookup; the
// sale's buttons whose screens are not built yet keep their hooks unset (and so stay disabled).
TEST(Telas, EachSubsystemBindsItsScreensAndHooks) {
    shell::RegistraTelas();
    registers::RegistraTelas();
    kits::RegistraTelas();
    settings::RegistraTelas();
    sales::RegistraTelas();
    reports::RegistraTelas();
    // The strings are the registry's keys and must match the registered spelling exactly, missing
    // letters included, as in PerfisdeUsurios1. The name is printed on failure, because one check
    // serves the whole list.
    for (const char* e : {"PerfisdeUsurios1",
                          "CadastrodeUsurios1",
                          "ConfiguraodeLogindeUsurios1",
                          "ConsultadeLogdeUsurios1",
                          "DefinePermissesdePerfisdeUsurios1",
                          "mDadosEmpresa",
                          "mConfiguracoesCabecalhosRelatorios",
                          "mConfiguracoesTelaPrincipal",
                          "mBackup",
                          "mRestauracaoBackup",
                          "InformaessobreoSistema1",
                          "mGruposClientes",
                          "mBancos",
                          "mTiposDocumentos",
                          "mGruposFornecedores",
                          "mClientes",
                          "mFeriados",
                          "mVendedores",
                          "mContasBancarias",
                          "mCartoes",
                          "mFornecedores",
                          "mGruposServicos",
                          "mSubgruposServicos",
                          "mProdutos",
                          "mGruposProdutos",
                          "mSubgruposProdutos",
                          "mLocalizacoes",
                          "mEtiquetasCodigoBarras",
                          "mAgendamentosVisitas",
                          "mAtendimentosClientes",
                          "mServicos",
                          "mKits",
                          "mConfiguracoesVendas",
                          "mConfiguracoesBarraBotoes",
                          "mVendas",
                          "mRelComprovanteVenda",
                          "mRelCarne"})
        EXPECT_TRUE(TelaRegistrada(QLatin1StringView(e))) << e;
    // This is a reference to the shared hooks, not a copy, so it sees what the registrations set
    // and turns empty once the struct is reset below.
    const auto& venda = TfDadosVendas::ganchos();
    EXPECT_TRUE(venda.imprimeComprovante && venda.imprimeCarne);
    EXPECT_TRUE(TfPrincipal::ganchos().consultaProdutos);
    // Hooks joined by && fail as one: the report shows the expression but not which of them is
    // unset.
    EXPECT_TRUE(venda.alteraItem && venda.kits && venda.filtrarLista);
    EXPECT_TRUE(venda.observacoes && venda.motivoCancelamento);
    const auto& lista = TfManutVendas::ganchos();
    EXPECT_TRUE(lista.cancela && lista.duplica && lista.alteraCodigo);
    EXPECT_TRUE(TelaRegistrada(QLatin1StringView("mVendasConsignadas")));
    const auto& consignada = TfDadosVendasConsignadas::ganchos();
    // Consignments keep hooks of their own, separate from the sale's even where the names are the
    // same, such as kits and observacoes, so setting one struct does nothing for the other.
    EXPECT_TRUE(consignada.alteraQuantidade && consignada.excluiCodBarras && consignada.kits &&
                consignada.observacoes && consignada.motivoCancelamento && consignada.transforma &&
                consignada.filtrarLista);
    const auto& consignadas = TfManutVendasConsignadas::ganchos();
    EXPECT_TRUE(consignadas.cancela && consignadas.duplica && consignadas.alteraCodigo);
    EXPECT_TRUE(TfDadosOrcamentosVendas::ganchos().imprime);

    // Without this, later tests in the same process would find screens and hooks already bound.
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this cleanup. A
    // window whose hooks get checked here needs its own reset line too.
    LimpaRegistroTelas();
    TfDadosVendas::ganchos() = {};
    TfManutVendas::ganchos() = {};
    TfDadosVendasConsignadas::ganchos() = {};
    TfManutVendasConsignadas::ganchos() = {};
    TfDadosOrcamentosVendas::ganchos() = {};
    TfPrincipal::ganchos() = {};
}

}  // namespace
