/*
 * Checks receipts on 80 mm roll paper, where the page height follows from the content instead of a
 * fixed paper size. A receipt is filled and bound, given its left margin, and only then prepared,
 * because the margin shifts the items being laid out. The expected heights are sums of band
 * heights in millimetres, and the last test follows such a page through the printer into a PDF.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "core/RegrasImpressao.h"
#include "platform/report/Output.h"
#include "platform/report/Present.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/ExternalTool.h"

using namespace report;

namespace {

struct Roll {
    MemoryRowSource header = test::headerRows({"LOJA MODELO LTDA", "Rua das Acácias, 100"});
    MemoryRowSource sale{{"CODIGO", "DATA", "NOME_VENDEDOR", "NOME", "OBSERVACOES"}};
    MemoryRowSource items{{"CODIGO", "DESCRICAO", "VALORTOTAL"}};
    Report report = Report::fromFile(test::layoutPath("ComprovanteVenda80mm"));

    Roll(int itemCount, const QString& notes) {
        sale.append({1234, QDate(2024, 3, 15), "JOÃO DA SILVA", "MARIA DE SOUZA", notes});
        for (int i = 1; i <= itemCount; ++i)
            items.append(
                {QString::number(i), QString("Produto %1").arg(i), db::Currency::fromUnits(i)});
        report.bind("frxDBDataset3", &header);
        report.bind("frxDBDataset1", &sale);
        report.bind("frxDBDataset2", &items);
        // Plain text set before preparation, not computed: 6,00 fits three items (1 + 2 + 3), and
        // a roll with another item count prints the same words.
        report.setText("mFormaPagamento", "A Vista");
        report.setText("lbTotal1", "Valor Total da Venda:R$ 6,00");
    }
};

// Top edge of an item on the first page; the name must occur there exactly once, or only() throws.
double top(const PreparedReport& r, const QString& name) {
    return test::only(r, 0, name).rect.top();
}

}  // namespace

TEST(Rolls, PageIsAsLongAsItsContentWithTheMarginSetAtRunTime) {
    Roll roll(3, "Sem observações.");
    core::setRollLeftMargin(roll.report, 4.5);
    PreparedReport r = prepare(roll.report);
    ASSERT_EQ(r.pageCount(), 1);
    // Top margin, title 24 + 6, sale 14, captions 10, three items of 6.5, notes 9, summary 32,
    // bottom margin.
    EXPECT_DOUBLE_EQ(r.pages[0].size.width(), 80);
    // With three items this is 134.5 mm.
    EXPECT_NEAR(r.pages[0].size.height(), 10 + 30 + 14 + 10 + 3 * 6.5 + 9 + 32 + 10, 1e-6);
    EXPECT_FALSE(r.pages[0].landscape);
    EXPECT_DOUBLE_EQ(test::only(r, 0, "mFormaPagamento").rect.left(), 4.5 + 33);
    EXPECT_EQ(r.named(0, "mValorTotal").size(), 3u);
    EXPECT_DOUBLE_EQ(r.named(0, "mValorTotal")[2]->rect.left(), 4.5 + 51);
    // The total sits 2 mm into the summary, which is the last band above the bottom margin: 134.5
    // - 10 - 32 + 2 = 94.5.
    EXPECT_NEAR(top(r, "lbTotal1"), r.pages[0].size.height() - 10 - 32 + 2, 1e-6);

    // Many items and long notes: still one page, as long as what it holds.
    Roll longer(40, QString("Entregar no período da tarde. ").repeated(12));
    core::setRollLeftMargin(longer.report, -3);  // a negative setting prints at the edge
    PreparedReport l = prepare(longer.report);
    ASSERT_EQ(l.pageCount(), 1);
    // A long memo comes out as several items of the same name, so its height runs from the top of
    // the first to the bottom of the last.
    const auto notes = l.named(0, "mObservacoes");
    ASSERT_GT(notes.size(), 3u);
    // The notes band now ends where its grown memo ends.
    const double notesHeight = notes.back()->rect.bottom() - notes.front()->rect.top();
    // Same sum as above, with 40 items (260 mm) and the fixed 9 mm of notes replaced by 4 mm plus
    // the grown text.
    EXPECT_NEAR(l.pages[0].size.height(), 10 + 30 + 14 + 10 + 40 * 6.5 + 4 + notesHeight + 32 + 10,
                1e-6);
    EXPECT_NEAR(top(l, "lbTotal1"), l.pages[0].size.height() - 10 - 32 + 2, 1e-6);
    // The margin of -3 counts as 0; used as it is, it would put the item at 30.
    EXPECT_DOUBLE_EQ(test::only(l, 0, "mFormaPagamento").rect.left(), 33);
}

TEST(Rolls, PrintUprightOnRollPaperWhateverTheirLength) {
    REQUIRE_TOOL("pdfinfo");
    QTemporaryDir dir;
    Roll roll(1, "");
    // With these bands hidden, only the summary is left between the margins, which makes the page
    // 80 mm wide and 52 mm high.
    for (const char* band : {"Titulo", "MasterData1", "MasterData2", "MasterData3"})
        roll.report.setVisible(band, false);
    PreparedReport r = prepare(roll.report);
    ASSERT_NEAR(r.pages[0].size.height(), 10 + 32 + 10, 1e-6);  // shorter than it is wide

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("bobina.pdf"));
    print(r, printer);
    // Wider than high, the page must still not be turned to landscape; that would swap the width
    // and height checked below.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    const QSizeF size = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(size.width(), 80, 0.1);
    EXPECT_NEAR(size.height(), 52, 0.1);

    const QString out = QString::fromUtf8(test::runTool("pdfinfo", {dir.filePath("bobina.pdf")}));
    // One point is 25.4 / 72 mm, so 80 mm is 226.8 points and 52 mm is 147.4, shown rounded.
    EXPECT_TRUE(out.contains("227 x 147 pts")) << out.toStdString();  // 80 x 52 mm in points
}
