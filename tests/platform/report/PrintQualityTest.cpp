/*
 * Runs small reports through the print engine and checks the result in two forms: the prepared
 * pages, whose items carry text, font and box in millimetres, and the pixels of pages drawn by
 * pageImage. The usual path is a Report from inline XML or a layout file, bind to in-memory rows,
 * prepare, then named, test::only or test::textsOf to pick items out by name. Row sources are
 * bound by address, so they must be filled before prepare and still exist while it runs. Text
 * keeps 0.5 mm clear on each side of its box, which is why widths are compared with the box width
 * less 1. Vertical sums rest on page height less margins, for example 210 - 10 - 10 = 190 mm on
 * A5.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QSet>

#include "platform/report/Barcode.h"
#include "platform/report/Engine.h"
#include "platform/report/Fonts.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/Painter.h"
#include "tests/platform/report/ReportTestSupport.h"

// What a printed page must look like: measured on prepared pages and on rendered pixels.
using namespace report;

namespace {

// The byte array is a named local because QBuffer only points at it and reads from it during
// readLayout. The name "teste.xml" is what layout errors quote, and the repeated-name test
// compares it literally.
Report fromXml(const QString& xml) {
    QByteArray bytes = xml.toUtf8();
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    return Report(readLayout(b, "teste.xml"));
}

// Darkness summed over a box of the image (mm), 0 for white.
double ink(const QImage& img, const QRectF& mm, double dpi) {
    const double k = dpi / 25.4;
    // toAlignedRect grows the box outwards to whole pixels, so a strip thinner than a pixel still
    // covers one. The box 39.6 to 40 mm at 300 dpi is 467.7 to 472.4 pixels and becomes columns
    // 467 to 472.
    const QRect px =
        QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k).toAlignedRect();
    double sum = 0;
    // QRect's bottom and right are the last pixel inside the rectangle, hence <= here. Clamping to
    // the image lets a box hang over the page edge without reading outside it.
    for (int y = std::max(0, px.top()); y <= std::min(img.height() - 1, px.bottom()); ++y)
        for (int x = std::max(0, px.left()); x <= std::min(img.width() - 1, px.right()); ++x)
            sum += 255 - qGray(img.pixel(x, y));
    return sum;
}

// With CORVANE_REVIEW_DIR set, the pages are also saved as PNG files for a person to look at.
void review(const PreparedReport& r, const QString& name, double dpi = 150) {
    // An unset variable and an empty one both give an empty string, so an ordinary run draws and
    // writes nothing here. The directory must exist already, as QImage::save does not create it.
    // Page numbers in the file names start at 1.
    const QString dir = qEnvironmentVariable("CORVANE_REVIEW_DIR");
    if (dir.isEmpty()) return;
    for (int p = 0; p < r.pageCount(); ++p)
        pageImage(r, p, dpi).save(QString("%1/%2-%3.png").arg(dir, name).arg(p + 1));
}

// The width the engine measures for an item's text in its font.
double textWidth(const PreparedReport& r, const Item& i) {
    // The item holds only an index into the report's font table, so the item and the report must
    // belong together. The whole text is measured in that one font.
    return TextMeasure::of(r.fonts[i.font]).width(i.text);
}

// A list layout with its two sources already bound, so that a test only adds rows. The report
// keeps pointers to header and rows: they are declared before it and so destroyed after it, and a
// copied List would have a report that still reads the sources of the first one.
struct List {
    MemoryRowSource header = test::headerRows({"Loja Modelo Ltda", "Rua das Acácias, 100"});
    MemoryRowSource rows{{"CODIGO", "NOME", "VALOR", "GRUPO", "FORMA"}};
    Report report;
    explicit List(const QString& layout) : report(Report::fromFile(test::layoutPath(layout))) {
        report.bind("frxDBDataset2", &header);
        report.bind("frxDBLista", &rows);
    }
    void add(int n, const QString& grupo, const QString& nome = "Cliente") {
        // Numbers continue from the rows already present, so codes and names stay distinct across
        // calls: add(40, "A") and then add(30, "B") gives the second group the codes 41 to 70.
        for (int i = 0; i < n; ++i)
            rows.append({rows.rowCount() + 1, QString("%1 %2").arg(nome).arg(rows.rowCount() + 1),
                         db::Currency::fromUnits(10), grupo, "V"});
    }
};

}  // namespace

// Both memos have the same text and the same box size, so the ink in their boxes differs only by
// the weight of the font. Bold must add more than a quarter. The low and the high resolution are
// both tried because stroke widths round differently to pixels.
TEST(PrintQuality, BoldTextIsDarkerThanRegular) {
    for (const char* family : {"Tahoma", "Arial"}) {
        SCOPED_TRACE(family);
        Report rep = fromXml(QString(R"(<report><font family="%1" size="10"/>
            <band type="reportTitle" name="T" height="20">
              <memo name="n" x="0" y="0" w="190" h="6">Código Nome Razão Social 0123456789</memo>
              <memo name="b" x="0" y="8" w="190" h="6" bold="1">Código Nome Razão Social 0123456789</memo>
            </band></report>)")
                                 .arg(family));
        PreparedReport r = prepare(rep);
        for (double dpi : {96.0, 300.0}) {
            const QImage img = pageImage(r, 0, dpi);
            const double normal = ink(img, test::only(r, 0, "n").rect, dpi);
            const double bold = ink(img, test::only(r, 0, "b").rect, dpi);
            EXPECT_GT(bold, normal * 1.25) << dpi;
        }
    }
}

// The same long value goes through each overflow mode in one band. The memos differ in mode, width
// and alignment, so each result can be held against the same source text.
TEST(PrintQuality, LongTextIsCutAtAWholeCharacterOrShrunk) {
    Report rep = fromXml(R"(<report><font family="Tahoma" size="10"/>
        <band type="reportTitle" name="T" height="40">
          <memo name="clip" x="0" y="0" w="30" h="5">[ds."T"]</memo>
          <memo name="ell" x="0" y="5" w="30" h="5" overflow="ellipsis" align="center">[ds."T"]</memo>
          <memo name="shr" x="0" y="10" w="60" h="5" overflow="shrink" align="right">[ds."T"]</memo>
          <memo name="tiny" x="0" y="15" w="8" h="5" overflow="shrink">[ds."T"]</memo>
          <memo name="fits" x="0" y="20" w="190" h="5" overflow="ellipsis">[ds."T"]</memo>
          <memo name="grow" x="0" y="25" w="30" h="5" overflow="grow">[ds."T"]</memo>
        </band></report>)");
    MemoryRowSource ds({"T"});
    const QString text = "Distribuidora de Parafusos e Ferragens Paulista";
    ds.append({text});
    rep.bind("ds", &ds);
    PreparedReport r = prepare(rep);
    const double room = 30 - 1;  // the memo less the text's inner margins
    const Item& clip = test::only(r, 0, "clip");
    const Item& ell = test::only(r, 0, "ell");
    const Item& shr = test::only(r, 0, "shr");
    EXPECT_TRUE(text.startsWith(clip.text));
    EXPECT_LE(textWidth(r, clip), room);
    // The cut must not throw away too much either: with the width of one narrow letter added, the
    // text has to pass 29 - 3 = 26 mm.
    EXPECT_GT(textWidth(r, clip) + TextMeasure::of(r.fonts[clip.font]).width("i"), room - 3);
    EXPECT_TRUE(ell.text.endsWith("…"));
    // chopped(1) drops the ellipsis, so this looks at the character before it: the cut must not
    // leave a space hanging there. Without the ellipsis, the rest must be the start of the source
    // text.
    EXPECT_FALSE(ell.text.chopped(1).endsWith(' '));
    EXPECT_TRUE(text.startsWith(ell.text.chopped(1)));
    EXPECT_LE(textWidth(r, ell), room);
    // Shrunk: the whole text in a smaller size; too small a memo also cuts with "…".
    EXPECT_EQ(shr.text, text);
    EXPECT_LT(r.fonts[shr.font].size, 10);
    EXPECT_LE(textWidth(r, shr), 60 - 1);
    const Item& tiny = test::only(r, 0, "tiny");
    EXPECT_TRUE(tiny.text.endsWith("…"));
    // Shrinking stops at size 4. The 8 mm memo leaves 7 mm for text, too little for the whole
    // value even then, so it ends in an ellipsis although its mode is shrink.
    EXPECT_GE(r.fonts[tiny.font].size, 4);
    EXPECT_LE(textWidth(r, tiny), 8 - 1 + 1e-6);
    EXPECT_EQ(test::only(r, 0, "fits").text, text);
    // A growing memo gives several items with the same name, so named is used here where the other
    // memos go through test::only.
    EXPECT_GT(r.named(0, "grow").size(), 1u);
    // The spreadsheet keeps the whole text.
    bool whole = false;
    // The stream rows are a second result of prepare beside the pages. The cell of the cut memo
    // must still carry the full value there.
    for (const StreamRow& row : r.rows)
        for (const StreamCell& c : row.cells) whole |= c.name == "clip" && c.text == text;
    EXPECT_TRUE(whole);

    // Rendered, the cut memo leaves nothing of a glyph at its right edge.
    const double dpi = 300;
    const QImage img = pageImage(r, 0, dpi);
    // The offsets of 10 are the page's left and top margins. The strip is the last 0.4 mm of the
    // 30 mm boxes and 10 mm high, so it covers both the clipped memo and the one with an ellipsis
    // below it. It lies inside the 0.5 mm inner margin, where no ink may fall.
    EXPECT_EQ(ink(img, QRectF(10 + 29.6, 10, 0.4, 10), dpi), 0);
}

TEST(PrintQuality, ListColumnsKeepAGapAndLongNamesEndInAnEllipsis) {
    List f("ListaSimples");
    f.add(1, "A", "Distribuidora de Parafusos e Ferragens Paulista Comércio Atacadista Ltda");
    f.report.setText("lbDatas", "Período: 01/03/2024 a 31/03/2024");
    PreparedReport r = prepare(f.report, test::fixedTime());
    review(r, "lista");
    // Right-aligned code, then the left-aligned name: at least 2 mm between the texts.
    for (auto [code, name] : {std::pair{"capCODIGO", "capNOME"}, {"mCODIGO", "mNOME"}}) {
        const Item& c = test::only(r, 0, code);
        const Item& n = test::only(r, 0, name);
        // The code ends at its right edge less the inner margin and the name starts at its left
        // edge plus the margin. The margins give 1 mm of the required 2, so the boxes themselves
        // must stand at least 1 mm apart.
        const double codeEnd = c.rect.right() - 0.5;
        const double nameStart = n.rect.left() + 0.5;
        EXPECT_GE(nameStart - codeEnd, 2) << code;
    }
    const Item& nome = test::only(r, 0, "mNOME");
    EXPECT_TRUE(nome.text.endsWith("…"));
    EXPECT_LE(textWidth(r, nome), nome.rect.width() - 1);
    // Date and time of the footer read as one.
    EXPECT_EQ(test::textsOf(r, 0, "mRodapeData"), QStringList{"15/03/2024 - 14:30:05"});
}

// The same report is prepared twice, first with the period line empty and then with text. The
// column captions must move down by exactly the line's 4.5 mm, and the line must start where the
// title ends, so an empty line leaves no gap.
TEST(PrintQuality, EmptyHeadingLinesTakeNoRoom) {
    List f("ListaSimples");
    f.add(1, "A");
    // test::only refers to an item inside the temporary report, which lives until the end of this
    // statement. Only the number is kept. The second result is a named variable because several
    // items are read from it.
    const double bare = test::only(prepare(f.report), 0, "capNOME").rect.top();
    f.report.setText("lbDatas", "Período: 01/03/2024 a 31/03/2024");
    const PreparedReport r = prepare(f.report);
    EXPECT_NEAR(test::only(r, 0, "capNOME").rect.top(), bare + 4.5, 1e-9);
    EXPECT_NEAR(test::only(r, 0, "lbDatas").rect.top(), test::only(r, 0, "lbTitulo").rect.bottom(),
                1e-9);
}

TEST(PrintQuality, AGroupHeaderNeverStaysAloneAtAPageFoot) {
    // Shift the first group's length so that the second group's header falls on each of the
    // last lines of the first page in turn.
    for (int first = 40; first <= 56; ++first) {
        SCOPED_TRACE(first);
        List f("Agrupado");
        f.add(first, "A");
        f.add(30, "B");
        const PreparedReport r = prepare(f.report);
        for (int p = 0; p < r.pageCount(); ++p) {
            const auto rows = r.named(p, "mNOME");
            for (const Item* g : r.named(p, "mGrupo")) {
                // Only a row strictly below the header on the same page counts. Rows of the group
                // before it are on that page too, but higher up, and must not satisfy the check.
                const bool followed = std::any_of(rows.begin(), rows.end(), [&](const Item* i) {
                    return i->rect.top() > g->rect.top();
                });
                EXPECT_TRUE(followed) << "page " << p + 1 << ": " << g->text.toStdString();
            }
        }
    }
}

// The data band takes 160 of the 190 mm, leaving 30. The summary alone needs 20 and would fit, but
// with its child it needs 40, so both must go to the second page. Without the rule only the child
// would move.
TEST(PrintQuality, KeepTogetherMovesABandWithItsChildToTheNextPage) {
    Report rep = fromXml(R"(<report><page size="A5" left="10" top="10" right="10" bottom="10"/>
        <band type="masterData" name="M" rows="1" height="160"/>
        <band type="reportSummary" name="S" height="20" keepTogether="1" child="S2">
          <memo name="m1" x="0" y="0" w="50" h="5">Total</memo></band>
        <band type="child" name="S2" height="20">
          <memo name="m2" x="0" y="0" w="50" h="5">Assinatura</memo></band>
        </report>)");
    const PreparedReport r = prepare(rep);
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_EQ(test::textsOf(r, 1, "m1"), QStringList{"Total"});
    EXPECT_EQ(test::textsOf(r, 1, "m2"), QStringList{"Assinatura"});
}

// A summary that keeps with the data never starts a page alone: the last row and the one-row
// note between them go along; a report that fits stays on one page.
TEST(PrintQuality, ASummaryKeptWithTheDataTakesTheLastRowAlong) {
    const QString xml = R"(<report><page size="A5" left="10" top="10" right="10" bottom="10"/>
        <band type="masterData" name="M" dataset="ds" height="10">
          <memo name="linha" x="0" y="0" w="50" h="5">[ds."N"]</memo></band>
        <band type="masterData" name="BandaNota" rows="1" height="10" keepWithNext="1">
          <memo name="nota" x="0" y="0" w="50" h="5">Obs.</memo></band>
        <band type="reportSummary" name="S" height="30" keepWithData="%1">
          <memo name="total" x="0" y="0" w="50" h="5">Total</memo></band>
        </report>)";
    // Rows and note are 10 mm high and the summary 30, in 190 mm of page. With 16 rows, 160 + 10 +
    // 30 = 200 does not fit. With 19 rows the page is full before the note, which opens page 2
    // together with row 19 and the total.
    const struct {
        int linhas;
        bool junto;
        int paginas;
        int primeiraNaUltima;  // the first row on the summary's page (0: none)
    } casos[] = {
        {14, true, 1, 1},   // 140 + 10 + 30 fit in 190
        {16, true, 2, 16},  // the totals do not fit: row 16 and the note go with them
        {16, false, 2, 0},  // without the attribute the totals would stand alone
        {19, true, 2, 19},  // the rows fill the page: the last one still goes along
        {40, true, 3, 39},  // page 2 ends at row 38: row 39 opens page 3 anyway
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas);
        SCOPED_TRACE(c.junto);
        Report rep = fromXml(xml.arg(c.junto ? 1 : 0));
        MemoryRowSource ds({"N"});
        // The rows hold their own number as text, so the first text on the summary's page tells
        // directly which row moved there.
        for (int i = 1; i <= c.linhas; ++i) ds.append({QString::number(i)});
        rep.bind("ds", &ds);
        const PreparedReport r = prepare(rep);
        // An assertion that stops the test, since the last page number computed next is used to
        // read the pages.
        ASSERT_EQ(r.pageCount(), c.paginas);
        const int ultima = r.pageCount() - 1;
        EXPECT_EQ(test::textsOf(r, ultima, "total"), QStringList{"Total"});
        const QStringList linhas = test::textsOf(r, ultima, "linha");
        EXPECT_EQ(linhas.isEmpty() ? 0 : linhas.front().toInt(), c.primeiraNaUltima);
        if (c.junto) {
            EXPECT_EQ(test::textsOf(r, ultima, "nota"), QStringList{"Obs."});
        }
        // Moving a row to the next page must not change how many are printed: the counts over the
        // pages have to add up to the rows supplied.
        int total = 0;
        for (int p = 0; p < r.pageCount(); ++p) total += test::textsOf(r, p, "linha").size();
        EXPECT_EQ(total, c.linhas);
    }
}

// A list's heading goes with its first row also when that row is the last and goes on to the
// summary's page. The list starts lower and lower down the page: its heading always has a row
// under it on its page, prints once (or once a page when it repeats), and the summary stays with
// the last row.
TEST(PrintQuality, AHeadingGoesWithALastRowKeptWithTheSummary) {
    const QString xml = R"(<report><page size="A5" left="10" top="10" right="10" bottom="10"/>
        <band type="masterData" name="A" rows="%1" height="10"/>
        <band type="header" name="H" height="10" reprint="%2">
          <memo name="cab" x="0" y="0" w="50" h="5">Adiantamentos</memo></band>
        <band type="masterData" name="M" dataset="ds" height="5">
          <memo name="linha" x="0" y="0" w="50" h="5">[ds."N"]</memo></band>
        <band type="footer" name="F" height="5"/>
        <band type="reportSummary" name="S" height="30" keepWithData="1">
          <memo name="total" x="0" y="0" w="50" h="5">Total</memo></band>
        </report>)";
    // With 14 bands before it and one row, 140 + 10 + 5 + 5 + 30 fills the 190 mm exactly and
    // everything stays together. With 15 the sum is 200, so the row leaves with the summary and
    // its heading must follow. With two rows the heading may stay behind with the first one.
    for (const int repete : {0, 1})
        for (const int linhas : {1, 2})
            for (int antes = 12; antes <= 19; ++antes) {  // the heading from y 130 to 200 of 200
                SCOPED_TRACE(QString("repete %1, %2 linhas, %3 antes")
                                 .arg(repete)
                                 .arg(linhas)
                                 .arg(antes)
                                 .toStdString());
                Report rep = fromXml(xml.arg(antes).arg(repete));
                MemoryRowSource ds({"N"});
                for (int i = 1; i <= linhas; ++i) ds.append({QString::number(i)});
                rep.bind("ds", &ds);
                const PreparedReport r = prepare(rep);
                int cabecalhos = 0, impressas = 0, paginaDaUltima = -1;
                for (int p = 0; p < r.pageCount(); ++p) {
                    const auto cab = r.named(p, "cab");
                    const auto rows = r.named(p, "linha");
                    ASSERT_LE(cab.size(), 1u) << "page " << p + 1;
                    cabecalhos += int(cab.size());
                    impressas += int(rows.size());
                    if (!cab.empty()) {
                        // The heading needs a row below it on the same page. A row merely printed
                        // somewhere on the page is not enough, hence the comparison of the tops.
                        EXPECT_TRUE(std::any_of(
                            rows.begin(), rows.end(),
                            [&](const Item* i) { return i->rect.top() > cab[0]->rect.top(); }))
                            << "page " << p + 1;
                    }
                    // The rows are numbered from 1, so the text equal to the row count marks the
                    // last row. The comparison is with the whole text of an item, not a part of
                    // it.
                    if (test::textsOf(r, p, "linha").contains(QString::number(linhas)))
                        paginaDaUltima = p;
                }
                EXPECT_EQ(impressas, linhas);
                // A heading that repeats may print once or twice depending on the page break, so
                // the exact count is checked only without repetition.
                if (!repete) {
                    EXPECT_EQ(cabecalhos, 1);
                }
                // Stops the test if the last row was not printed at all, as the next line would
                // otherwise use page -1.
                ASSERT_GE(paginaDaUltima, 0);
                EXPECT_EQ(test::textsOf(r, paginaDaUltima, "total"), QStringList{"Total"});
            }
}

// One memo mixes a count, two sums and a date, each with its own format after the bar: the same
// sum prints as R$ 20.000,00 and as 20.000,00. The data band has height 0, so 10000 rows take no
// room and the summary stays on the first page.
TEST(PrintQuality, EachValueTakesItsOwnFormatAndCountsShowTheThousandsDot) {
    Report rep = fromXml(R"(<report>
        <band type="masterData" name="M" dataset="ds" height="0"/>
        <band type="reportSummary" name="S" height="10">
          <memo name="t" x="0" y="0" w="190" h="5">[COUNT(M)] vendas, [SUM(ds."V")|%2.2m] em [ds."D"|dd/mm/yyyy]; soma [SUM(ds."V")|%2.2n]</memo>
          <memo name="c" x="0" y="5" w="50" h="5">[COUNT(M)]</memo>
        </band></report>)");
    MemoryRowSource ds({"V", "D"});
    // The rows are identical: 10000 times 2 gives the sum, and the date is the same whichever row
    // the summary reads it from.
    for (int i = 0; i < 10000; ++i) ds.append({db::Currency::fromUnits(2), QDate(2024, 3, 1)});
    rep.bind("ds", &ds);
    const PreparedReport r = prepare(rep);
    EXPECT_EQ(test::textsOf(r, 0, "t"),
              QStringList{"10.000 vendas, R$ 20.000,00 em 01/03/2024; soma 20.000,00"});
    EXPECT_EQ(test::textsOf(r, 0, "c"), QStringList{"10.000"});
}

// The list element produces named objects itself: capNOME and mNOME come from the field NOME. The
// layout's page, font, caption size and row height must reach those objects.
TEST(PrintQuality, TheListFrameTakesThePageFontsAndRowHeightOfTheLayout) {
    Report rep = fromXml(
        R"(<report><page size="A5" orientation="landscape" left="8" top="8" right="8" bottom="8"/>
        <list dataset="frxDBLista" heading="CabecalhoEmpresa" title="Lista" font="Arial" size="7" captionSize="8" rowHeight="3.5">
          <column caption="Nome" field="NOME" width="60"/>
        </list></report>)");
    MemoryRowSource header = test::headerRows({"Loja"});
    MemoryRowSource rows({"NOME"});
    rows.append({"Ana"});
    rows.append({"Bia"});
    rep.bind("frxDBDataset2", &header);
    rep.bind("frxDBLista", &rows);
    EXPECT_DOUBLE_EQ(rep.page().width, 210);
    // The heading line spans the printable width: 210 mm of landscape A5 less 8 on each side is
    // 194.
    EXPECT_DOUBLE_EQ(rep.object("lbTexto1").rect.width(), 194);
    const PreparedReport r = prepare(rep);
    const auto names = r.named(0, "mNOME");
    ASSERT_EQ(names.size(), 2u);
    // The distance between the tops of two neighbouring rows is the row height, which is why two
    // rows are needed.
    EXPECT_NEAR(names[1]->rect.top() - names[0]->rect.top(), 3.5, 1e-9);
    EXPECT_EQ(r.fonts[names[0]->font], (FontSpec{"Arial", 7}));
    EXPECT_DOUBLE_EQ(r.fonts[test::only(r, 0, "capNOME").font].size, 8);
}

TEST(PrintQuality, ARepeatedNameIsReportedWithBothPlaces) {
    // A try block instead of EXPECT_THROW, because the message itself is compared. The names m1
    // and M1 differ only in case and still count as the same. The message quotes the second
    // spelling and names the bands in layout order.
    try {
        fromXml(R"(<report><band type="reportTitle" name="A" height="5"><memo name="m1"/></band>
                   <band type="pageFooter" name="B" height="5"><memo name="M1"/></band></report>)");
        ADD_FAILURE() << "loaded";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.message(),
                  "Layout teste.xml: o nome M1 está repetido (objeto da banda A e "
                  "objeto da banda B)");
    }
    EXPECT_THROW(fromXml(R"(<report><bands use="NaoExiste"/></report>)"), LayoutError);
}

namespace {

// Every text of a page fits its box as the engine measures it: nothing is cut inside a glyph.
void expectNoTextCut(const PreparedReport& r) {
    // Justified text is left out, and so are items with entries in bold, because textWidth
    // measures the whole text in the item's single font. The extra 0.01 mm absorbs rounding.
    for (int p = 0; p < r.pageCount(); ++p)
        for (const Item& i : r.pages[p].items)
            if (i.kind == Item::Text && !i.text.isEmpty() && !(i.align & Qt::AlignJustify) &&
                i.bold.empty()) {
                EXPECT_LE(textWidth(r, i), i.rect.width() - 1 + 0.01)
                    << i.name.toStdString() << ": " << i.text.toStdString();
            }
}

}  // namespace

TEST(PrintQuality, ChartsShowFewWholeTicksGridLinesAndCaptionsOnThePlot) {
    for (const char* orientation : {"vertical", "horizontal"}) {
        SCOPED_TRACE(orientation);
        Report rep = fromXml(QString(R"(<report><page size="A4" orientation="landscape"/>
            <band type="reportTitle" name="T" height="187">
              <chart name="C" x="0" y="0" w="277" h="187" label='ds."N"' value='ds."V"' format="%2.2m"
                     orientation="%1" grid="1" labelAxis="Cliente" valueAxis="Total"/>
            </band></report>)")
                                 .arg(orientation));
        MemoryRowSource ds({"N", "V"});
        // The values run from 1037 to 6037, none of them round, so whole tick labels must come
        // from the choice of scale and not from the data. The labels must also drop the two
        // decimals that the chart's format would give.
        for (int i = 1; i <= 6; ++i)
            ds.append({QString("Cliente %1").arg(i), db::Currency::fromUnits(1000 * i + 37)});
        rep.bind("ds", &ds);
        const PreparedReport r = prepare(rep);
        review(r, QString("grafico-%1").arg(orientation), 100);
        const bool vertical = QString(orientation) == "vertical";
        std::vector<const Item*> ticks, grid, axis, marks;
        // The parts of a chart share its name with a suffix after the colon. The kind is checked
        // as well for ticks, to take the labels alone, and for marks, to take the lines alone.
        for (const Item& i : r.pages[0].items) {
            if (i.name == "C:tick" && i.kind == Item::Text) ticks.push_back(&i);
            if (i.name == "C:grid") grid.push_back(&i);
            if (i.name == "C:axis") axis.push_back(&i);
            if (i.name == "C:mark" && i.kind == Item::Line) marks.push_back(&i);
        }
        EXPECT_GE(ticks.size(), 4u);
        EXPECT_LE(ticks.size(), 9u);
        for (const Item* t : ticks) {
            EXPECT_FALSE(t->text.endsWith(",00")) << t->text.toStdString();
        }
        // Grid lines at each tick but zero, never painted over a bar.
        QSet<double> gridTicks;
        for (const Item* g : grid) {
            EXPECT_NE(g->color, 0xff000000u);
            // Positions are rounded to a hundredth of a millimetre and kept in a set, so a grid
            // line made of several pieces counts once. The direction of the chart decides which
            // coordinate tells the lines apart.
            gridTicks.insert(
                std::round((vertical ? g->rect.center().y() : g->rect.center().x()) * 100));
            // (Horizontal grid lines start at the plot's top, so they print before the bars.)
            if (vertical) {
                for (const Item* b : r.named(0, "C:bar")) EXPECT_FALSE(b->rect.intersects(g->rect));
            }
        }
        // One less than the labels, because the tick at zero has no grid line.
        EXPECT_EQ(gridTicks.size(), ticks.size() - 1);
        // The caption under the plot is centred on the plot, not on the whole chart.
        QRectF plot;
        // The plot area is the union of the axis lines. Each is normalized first, since a line's
        // rectangle may have a negative width or height.
        for (const Item* a : axis) plot |= a->rect.normalized();
        const auto captions = r.named(0, "C:caption");
        // The caption with the larger top is the lower one. Below a vertical chart run the labels,
        // below a horizontal one the values, so the expected text changes with the direction.
        const Item* under =
            captions[0]->rect.top() > captions[1]->rect.top() ? captions[0] : captions[1];
        EXPECT_EQ(under->text, vertical ? "Cliente" : "Total");
        EXPECT_NEAR(under->rect.center().x(), plot.center().x(), 0.6);
        // Horizontal value marks stand apart from the bar, with no line that reads as a minus.
        if (!vertical) {
            EXPECT_TRUE(marks.empty());
        }
        expectNoTextCut(r);
    }
}

TEST(PrintQuality, BarcodeModulesAreWholeDevicePixelsWithoutGreyEdges) {
    Report rep = Report::fromFile(test::layoutPath("EtiquetasPrecoA4355"));
    MemoryRowSource rows({"CODIGO", "DESCRICAO", "CODIGO_BARRAS", "UNIDADE", "PRECO_VENDA"});
    rows.append({"1", "Parafuso Sextavado Zincado 1/4 x 2 Polegadas Caixa com 100", "7891000315507",
                 "UN", db::Currency::fromScaled(123450000)});
    rep.bind("frxDBImpressao", &rows);
    const PreparedReport r = prepare(rep);
    review(r, "etiquetas", 203);
    expectNoTextCut(r);
    std::vector<const Item*> bars;
    QString digits;
    // The barcode's boxes are its bars and its other items the printed digits. Joined in the order
    // they were printed, the digits must give the code back.
    for (const Item* i : r.named(0, "BarCode1")) {
        if (i->kind == Item::Box)
            bars.push_back(i);
        else
            digits += i->text;
    }
    ASSERT_EQ(digits, "7891000315507");
    // Digits keep clear of each other and of the guards.
    for (const Item* i : r.named(0, "BarCode1"))
        if (i->kind == Item::Text) {
            // A digit of this code is 7 modules wide. Text of at most 5.5 modules leaves at least
            // 1.5 modules free between neighbours.
            EXPECT_LE(textWidth(r, *i), 5.5 * bars[0]->module + 1e-6);
        }

    const QString modules = eanModules("7891000315507");
    for (double dpi : {203.0, 300.0, 96.0}) {
        SCOPED_TRACE(dpi);
        const QImage img = pageImage(r, 0, dpi);
        const double k = dpi / 25.4;
        // One row of pixels is read 2 mm below the top of the bars, starting and ending 3 mm
        // outside the outer bars, so that blank paper is seen on both sides.
        const int y = qRound((bars[0]->rect.top() + 2) * k);
        const int x0 = qRound((bars.front()->rect.left() - 3) * k);
        const int x1 = qRound((bars.back()->rect.right() + 3) * k);
        QString row;
        for (int x = x0; x <= x1; ++x) {
            const int g = qGray(img.pixel(x, y));
            // Pure black or pure white only: a bar edge that falls inside a pixel would show up as
            // grey.
            ASSERT_TRUE(g == 0 || g == 255) << "grey at " << x;
            row += g == 0 ? '1' : '0';
        }
        // Runs of bars and spaces are whole multiples of one module's pixels.
        const int first = int(row.indexOf('1')), last = int(row.lastIndexOf('1'));
        // The first dark pixel must not be the first one read, which proves blank paper before the
        // code. It also stops the test when no bar is found, as indexOf then gives -1.
        ASSERT_GT(first, 0);
        // The code begins and ends with a bar, so the dark extent covers all its modules. For
        // example, 190 pixels over 95 modules make 2 pixels each, while 200 would leave a fraction
        // and fail.
        const double px = double(last - first + 1) / modules.size();
        EXPECT_EQ(px, std::floor(px));
        QString read;
        // Takes the first pixel of each module and rebuilds the pattern of ones and zeros, which
        // must be the one the encoder gives for the same digits.
        for (int i = first; i <= last; i += int(px)) read += row[i];
        EXPECT_EQ(read, modules);
        // Never wider than designed: the quiet zones stay blank.
        EXPECT_LE(last - first + 1, qRound(95 * bars[0]->module * k) + 1);
    }
}

TEST(PrintQuality, CharacterPagePictureHasABlankBorder) {
    // The page is 48 characters wide and the memo is filled with 48 letters, so the text reaches
    // both sides and any blank border comes from the picture, not from short text.
    Report rep = fromXml(R"(<report><page text="48"/>
        <band type="reportTitle" name="T" height="1"><memo name="m" x="0" y="0" w="48">XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX</memo></band></report>)");
    const PreparedReport r = prepare(rep);
    review(r, "cupom48");
    const double dpi = 100, k = dpi / 25.4;
    const QImage img = pageImage(r, 0, dpi);
    // The limits start at the opposite ends and close in on the dark pixels. The threshold of 128
    // passes over the faint pixels that smoothing leaves around a letter.
    int top = img.height(), left = img.width(), right = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                top = std::min(top, y), left = std::min(left, x), right = std::max(right, x);
    // The border is 4 mm, which is 15.7 pixels at 100 dpi.
    EXPECT_GE(top, 4 * k);
    EXPECT_GE(left, 4 * k);
    EXPECT_LE(right, img.width() - 4 * k);
}

// Runs the shipped grouped list and the 80 mm roll with names longer than their boxes, so the
// check covers cut and wrapped texts on real layouts as well as short ones.
TEST(PrintQuality, ListGroupedAndRollTextsFitTheirBoxes) {
    List list("Agrupado");
    list.add(70, "A", "Comercial de Materiais Elétricos e Hidráulicos Irmãos Albuquerque");
    const PreparedReport grouped = prepare(list.report, test::fixedTime());
    review(grouped, "agrupado");
    expectNoTextCut(grouped);

    MemoryRowSource header =
        test::headerRows({"LOJA MODELO DE MATERIAIS DE CONSTRUÇÃO E FERRAGENS", "Rua"});
    MemoryRowSource sale{{"CODIGO", "DATA", "NOME_VENDEDOR", "NOME", "OBSERVACOES"}};
    MemoryRowSource items{{"CODIGO", "DESCRICAO", "VALORTOTAL"}};
    sale.append({1234, QDate(2024, 3, 15), "JOÃO DA SILVA", "MARIA DE SOUZA", "Entregar à tarde"});
    items.append(
        {"1", "Produto de nome bem comprido que passa da largura", db::Currency::fromUnits(1)});
    Report roll = Report::fromFile(test::layoutPath("ComprovanteVenda80mm"));
    roll.bind("frxDBDataset3", &header);
    roll.bind("frxDBDataset1", &sale);
    roll.bind("frxDBDataset2", &items);
    const PreparedReport printedRoll = prepare(roll);
    review(printedRoll, "bobina", 203);
    expectNoTextCut(printedRoll);
}

// Single lines are drawn from their baseline instead of through QPainter's box layout: every
// alignment, font and text must come out on the very pixels the box layout gives.
TEST(PrintQuality, TextLinesLandOnThePixelsOfTheBoxLayout) {
    // The prepared report is put together by hand, without a layout or prepare, so only the
    // drawing of text is compared.
    PreparedReport r;
    r.fonts = {FontSpec{}, FontSpec{"Arial", 12, true}, FontSpec{"Courier New", 10, false, true}};
    PreparedPage page;
    page.size = QSizeF(210, 297);
    const QStringList texts = {"Fornecedor número 7 Ltda",
                               "R$ 1.234,56",
                               "Ação",
                               " à esquerda",
                               "com espaço ",
                               "dois\nlinhas",
                               ""};
    // The last entry has no horizontal flag at all. It must come out like left alignment, as the
    // reference below sets it.
    const int horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, 0};
    const int vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    int row = 0;
    for (quint16 font = 0; font < r.fonts.size(); ++font)
        for (const QString& text : texts) {
            int col = 0;
            for (int h : horizontal)
                for (int v : vertical) {
                    Item it;
                    it.font = font;
                    it.align = h | v;
                    it.text = text;
                    // Twelve alignments across and 21 lines of font and text down fill one A4 page
                    // without overlap: the last column ends at 5 + 11 * 17 + 16 = 208 of 210 mm,
                    // the last row at 5 + 20 * 13 + 12 = 277 of 297.
                    it.rect = QRectF(5 + col++ * 17, 5 + row * 13, 16, 12);
                    page.items.push_back(it);
                }
            ++row;
        }
    r.pages.push_back(page);

    const double dpi = 300, k = dpi / 25.4;
    const QImage drawn = pageImage(r, 0, dpi);
    QImage expected(drawn.size(), QImage::Format_RGB32);
    // The painter takes its resolution from the image. Without the same dots per metre, a font
    // sized in points would come out at another pixel size in the reference.
    expected.setDotsPerMeterX(drawn.dotsPerMeterX());
    expected.setDotsPerMeterY(drawn.dotsPerMeterY());
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    for (const Item& it : page.items) {
        p.setFont(toQFont(r.fonts[it.font]));
        // The reference box has the inner margins taken off: 0.5 mm from the left, and 1 mm from
        // the width so that the right side loses as much.
        const QRectF box(it.rect.x() * k + 0.5 * k, it.rect.y() * k, it.rect.width() * k - k,
                         it.rect.height() * k);
        int flags = it.align;
        if (!(flags & Qt::AlignHorizontal_Mask)) flags |= Qt::AlignLeft;
        p.drawText(box, flags | Qt::TextSingleLine | Qt::TextDontClip, it.text);
    }
    p.end();

    int differ = 0;
    // The whole page is compared pixel by pixel with no tolerance, so even a smoothed edge shifted
    // by part of a pixel is counted.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) differ += drawn.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differ, 0);
    // Two blank pages would also be equal, so the drawn one must contain ink.
    EXPECT_GT(ink(drawn, QRectF(0, 0, 210, 297), dpi), 0);
}
