// Every list layout: its column titles print whole, and a payment form's longest text fits the
// column that shows it.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <optional>

#include "core/RelatoriosCabecalho.h"
#include "platform/report/Fonts.h"
#include "platform/report/Report.h"
#include "reports/finance/Cheques.h"
#include "reports/finance/Comissoes.h"
#include "reports/finance/Contas.h"
#include "reports/purchasing/RelatoriosMovEstoque.h"
#include "reports/purchasing/RelatoriosPedidosCompras.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/RelatoriosEstoque.h"
#include "reports/service_orders/RelatoriosOrdensServicos.h"

namespace {

// The engine keeps text this far inside each side of its box.
constexpr double kFolga = 0.5;

// Width of the text in the object's own font, in the unit its box is compared in.
double largura(const report::ReportObject& o, const QString& texto) {
    return report::TextMeasure::of(o.font).width(texto);
}

}  // namespace

// Walks the layouts and gathers each text that would be cut, so that one run names them all
// instead of stopping at the first.
TEST(ColunasListas, TitlesAndPaymentFormsFitTheirColumns) {
    RegistraCabecalhoEmpresa();
    relatorio::LimpaRotinas();
    contas::RegistraColunas();
    cheques::RegistraColunas();
    comissoes::RegistraColunas();
    RegistraRelatoriosEstoque();
    RegistraRelatoriosMovEstoque();
    RegistraRelatoriosPedidosCompras();
    RegistraRelatoriosOrdensServicos();
    // The text the payment columns are measured with. A longer payment form has to be set here
    // too, or the check would pass while the column cuts it.
    const QString formaMaisLonga = QStringLiteral("Pix/Dep./Transf.");
    int listas = 0;
    QStringList cortados;
    for (QDirIterator it(QStringLiteral(":/layouts"), {QStringLiteral("*.xml")}); it.hasNext();) {
        const QString arquivo = it.next();
        // Empty until the load succeeds, so the report can be built inside the try and used after
        // it.
        std::optional<report::Report> lido;
        try {
            lido.emplace(report::Report::fromFile(arquivo));
        } catch (const report::LayoutError& e) {
            // Records the failure without ending the test; the remaining layouts are still
            // measured.
            ADD_FAILURE() << arquivo.toStdString() << ": " << e.message().toStdString();
            continue;
        }
        report::Report& r = *lido;
        const report::Band* cabecalho = r.findBand(QStringLiteral("Cabecalho"));
        const report::Band* linhas = r.findBand(QStringLiteral("MasterData1"));
        // A layout without both bands isn't a list and is neither measured nor counted.
        if (!cabecalho || !linhas) continue;
        bool lista = false;
        // Only captions named cap... with fixed text count; one holding a bracket is passed over
        // and doesn't make the layout a list.
        for (const report::ReportObject& o : cabecalho->objects) {
            if (!o.name.startsWith(QLatin1String("cap")) || o.text.contains(QLatin1Char('[')))
                continue;
            lista = true;
            // Both margins come off the box: one 20 wide takes text up to 19.01, where the 0.01
            // absorbs rounding.
            if (largura(o, o.text) > o.rect.width() - 2 * kFolga + 0.01)
                cortados << r.name() + QLatin1Char(':') + o.text;
        }
        for (const report::ReportObject& o : linhas->objects)
            if (o.text.contains(QLatin1String("FORMA_PAGAMENTO_EXTENSO")) &&
                largura(o, formaMaisLonga) > o.rect.width() - 2 * kFolga + 0.01)
                cortados << r.name() + QLatin1Char(':') + formaMaisLonga;
        // Adds one per layout, however many captions it has.
        listas += lista;
    }
    // Without this floor, a walk that found no layouts would leave cortados empty and pass.
    EXPECT_GT(listas, 100);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QLatin1String(" | ")).toStdString();
}
