#include "reports/sales_stock/Telas.h"

#include "reports/sales_stock/uPreparaImpressao.h"
#include "reports/sales_stock/uRelatoriosVendas.h"
#include "sales/uDadosVendas.h"
#include "shell/RegistroTelas.h"

namespace reports {

void RegistraTelas() {
    RegistraTela<TfPreparaImpressaoVenda>(QStringLiteral("mRelComprovanteVenda"));
    RegistraTela<TfPreparaImpressaoCarne>(QStringLiteral("mRelCarne"));
    TfDadosVendas::ganchos().imprimeComprovante = [](qint64 id) {
        RelatoriosVendas().GeraComprovanteVenda(id);
    };
    TfDadosVendas::ganchos().imprimeCarne = [](qint64 id) { RelatoriosVendas().GeraCarne(id); };
}

}  // namespace reports
