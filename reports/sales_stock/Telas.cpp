/*
 * Ties the printing screens and report routines to the rest of the program in two ways: a registry
 * that finds a screen by its text key, and the ganchos of the sales and service order forms. A
 * gancho carries just a record id, which goes straight to a report routine or, for one service
 * order entry, to a dialog that asks for options first.
 */
#include "reports/sales_stock/Telas.h"

#include "core/RelatoriosCabecalho.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/uDatas.h"
#include "reports/sales_stock/uOpcoesImpressaoOrdemServicos.h"
#include "reports/sales_stock/uPreparaImpressao.h"
#include "reports/sales_stock/uRelatoriosOrcamentosVendas.h"
#include "reports/sales_stock/uRelatoriosOrdensServicos.h"
#include "reports/sales_stock/uRelatoriosResumoProdutosVendidos.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "reports/sales_stock/uRelatoriosVendasConsignadas.h"
#include "sales/uDadosOrcamentosVendas.h"
#include "sales/uDadosVendas.h"
#include "sales/uDadosVendasConsignadas.h"
#include "service_orders/uDadosOrdensServicos.h"
#include "shell/RegistroTelas.h"

namespace reports {

void RegistraTelas() {
    RegistraTela<TfPreparaImpressaoVenda>(QStringLiteral("mRelComprovanteVenda"));
    RegistraTela<TfPreparaImpressaoCarne>(QStringLiteral("mRelCarne"));
    RegistraTela<TfPreparaImpressaoOrcamentoVenda>(
        QStringLiteral("mRelreparaImpressaoOrcamentoVenda"));
    RegistraTela<TfPreparaImpressaoVendaConsignada>(
        QStringLiteral("mRelreparaImpressaoVendaConsignada"));
    RegistraTela<TfPreparaImpressaoOrdemServicos>(
        QStringLiteral("mRelreparaImpressaoOrdemServicos"));
    RegistraTela<TfPreparaImpressaoCarneOS>(QStringLiteral("mRelreparaImpressaoCarneOS"));
    // The period dialog takes three functions: one builds it, one hands it the report key, one
    // tells whether a key is available. The cast in the second holds only because the first builds
    // a TfDatas, so the two must change together.
    RegistraDialogoRelatorio(
        QStringLiteral("TfDatas"),
        {[](QWidget* pai) -> QDialog* { return new TfDatas(pai); },
         [](QDialog& d, const QString& chave) { static_cast<TfDatas&>(d).Modulo = chave; },
         [](const QString& chave) {
             // Asks under the same Dialogo::Datas that TfDatas later passes to Executa, so the
             // test and the run agree on the dialog.
             return relatorio::ChaveDisponivel(relatorio::Dialogo::Datas, chave);
         }});
    RegistraFormularioResumoProdutosVendidos();
    // The report object is fetched when a receipt is printed, not when the hook is set.
    TfDadosVendas::ganchos().imprimeComprovante = [](qint64 id) {
        RelatoriosVendas().GeraComprovanteVenda(id);
    };
    TfDadosVendas::ganchos().imprimeCarne = [](qint64 id) { RelatoriosVendas().GeraCarne(id); };
    TfDadosVendasConsignadas::ganchos().imprime = [](qint64 id) {
        RelatoriosVendasConsignadas().ImprimeVendaConsignada(id);
    };
    TfDadosOrcamentosVendas::ganchos().imprime = [](qint64 id) {
        RelatoriosOrcamentosVendas().GeraOrcamentoVenda(id);
    };
    TfDadosOrdensServicos::ganchos().imprime = [](qint64 id) {
        ordens_servicos::AbreOpcoesImpressao(id);
    };
    // Prints without asking: values, customer data and fixed notes on, internal notes off, in the
    // argument order that the options dialog also uses.
    TfDadosOrdensServicos::ganchos().comprovante = [](qint64 id) {
        RelatoriosOrdensServicos().GeraComprovanteOrdemServico(id, true, true, true, false,
                                                               QString());
    };
    TfDadosOrdensServicos::ganchos().carne = [](qint64 id) {
        RelatoriosOrdensServicos().GeraCarne(id);
    };
}

}  // namespace reports
