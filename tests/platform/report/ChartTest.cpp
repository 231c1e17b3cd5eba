/*
 * Checks charts from the rule that limits the number of bars to the finished output. Dataset rows
 * become points, limitBars may fold the smallest into one, and the layout turns the points into
 * named items such as "Chart1:bar" and "Chart1:mark", which the tests pick out by name and kind.
 * Sizes are mostly compared as ratios between bars, so the tests do not depend on the scale the
 * axis chooses. The last tests follow the items into image, PDF, HTML and the saved report, and
 * check the errors for missing data.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>

#include "platform/report/Chart.h"
#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/report/HtmlExport.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace report;

namespace {

db::Currency money(double v) {
    return db::Currency::fromDouble(v);
}

// "a=3 b=1": points from a compact text; values in units.
std::vector<ChartPoint> points(const QString& text) {
    // A label can hold neither a blank nor "=", and each entry needs its "=". Decimals are written
    // with a point here, though the output uses a comma.
    std::vector<ChartPoint> out;
    for (const QString& p : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList kv = p.split('=');
        out.push_back({kv[0], money(kv[1].toDouble())});
    }
    return out;
}

// The reverse of points, for comparing as text. Zero cents are dropped and others kept, so 3 gives
// "Outros=3" but 0.6 gives "Outros=0,60".
QString text(const std::vector<ChartPoint>& bars) {
    QStringList out;
    for (const ChartPoint& b : bars)
        out << b.label + '=' + b.value.toString(2).remove(QRegularExpression(",00$"));
    return out.join(' ');
}

// Looks at the first page only, and keeps the order of the page. The pointers refer to the
// report's own items, so the report must outlive them.
std::vector<const Item*> ofKind(const PreparedReport& r, const QString& name, Item::Kind kind) {
    std::vector<const Item*> out;
    for (const Item* i : r.named(0, name))
        if (i->kind == kind) out.push_back(i);
    return out;
}

// Pages keep items in the order of their tops: bars and marks are read back left to right.
std::vector<const Item*> leftToRight(std::vector<const Item*> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item* a, const Item* b) { return a->rect.left() < b->rect.left(); });
    return items;
}

QStringList texts(const std::vector<const Item*>& items) {
    QStringList out;
    for (const Item* i : items) out << i->text;
    return out;
}

}  // namespace

// With more rows than the limit N, the N - 1 largest stay and the others are summed into a last
// bar, so N bars remain. This sorts by size whatever the flag says; the flag decides the order
// only when nothing is summed. A limit of 0 means none.
TEST(ChartBars, TopNRule) {
    struct Case {
        const char* what;
        QString in;
        int maxBars;
        bool descending;
        QString out;
    };
    // For "a=1 b=3 c=2 d=5" and N = 3, d and b stay and 2 + 1 becomes 3. The summed bar stays last
    // even when it is the largest, as with a=5, c=4 and a rest of 6. Ties go to the row that comes
    // first.
    const Case cases[] = {
        {"no rows", "", 3, true, ""},
        {"fewer than N keep the dataset's order", "a=1 b=3 c=2", 4, false, "a=1 b=3 c=2"},
        {"fewer than N, sorted largest first", "a=1 b=3 c=2", 4, true, "b=3 c=2 a=1"},
        {"exactly N: every row a bar, no rest", "a=1 b=3 c=2", 3, false, "a=1 b=3 c=2"},
        {"N + 1: N - 1 largest and the two smallest summed", "a=1 b=3 c=2 d=5", 3, false,
         "d=5 b=3 Outros=3"},
        {"over N even when the chart keeps the dataset's order", "a=5 b=1 c=4 d=2 e=3", 3, false,
         "a=5 c=4 Outros=6"},
        {"equal values keep the dataset's order", "a=2 b=3 c=2 d=3 e=2", 4, true,
         "b=3 d=3 a=2 Outros=4"},
        {"equal values across the cut", "a=2 b=2 c=2 d=2", 3, false, "a=2 b=2 Outros=4"},
        {"N = 1: one bar with everything", "a=1 b=2", 1, false, "Outros=3"},
        {"no limit", "a=1 b=2 c=3 d=4", 0, true, "d=4 c=3 b=2 a=1"},
        {"negatives sort below zero", "a=-1 b=2 c=0 d=-3", 3, false, "b=2 c=0 Outros=-4"},
        {"cents are summed exactly", "a=0.1 b=0.2 c=0.3 d=9", 2, false, "d=9 Outros=0,60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text(limitBars(points(c.in), c.maxBars, "Outros", c.descending)), c.out);
    }
    // 25 rows into 20 bars: 19 rows and the sum of the other 6 under the chart's caption.
    std::vector<ChartPoint> many;
    for (int i = 1; i <= 25; ++i) many.push_back({QString("P%1").arg(i), money(i)});
    auto bars = limitBars(many, 20, "Outros Clientes", false);
    ASSERT_EQ(bars.size(), 20u);
    EXPECT_EQ(bars.front().label, "P25");
    EXPECT_EQ(bars[18].label, "P7");
    // The six smallest rows, P1 to P6, add up to 21, more than P7 beside them has.
    EXPECT_EQ(bars.back(), (ChartPoint{"Outros Clientes", money(1 + 2 + 3 + 4 + 5 + 6)}));
}

// At most two decimals, rounded, with zeros at the end dropped: 12,50 becomes 12,5 and 50,00
// becomes 50. A total of zero must give "0 %" rather than a division by zero.
TEST(ChartBars, PercentMarks) {
    EXPECT_EQ(percentText(money(1), money(8)), "12,5 %");
    EXPECT_EQ(percentText(money(1), money(3)), "33,33 %");
    EXPECT_EQ(percentText(money(2), money(3)), "66,67 %");
    EXPECT_EQ(percentText(money(5), money(10)), "50 %");
    EXPECT_EQ(percentText(money(0), money(0)), "0 %");
}

// The values run from 100 to 2500, adding up to 32500. With 20 bars the 19 largest are clients 25
// down to 07, and clients 01 to 06 add up to 2100.
TEST(ChartReport, VerticalBarsFromTheDatasetWithLegendAndPercentMarks) {
    MemoryRowSource ds({"NOME_CLIENTE", "TOTAL"});
    db::Currency total;
    for (int i = 1; i <= 25; ++i) {
        ds.append({QString("Cliente %1").arg(i, 2, 10, QChar('0')), money(i * 100)});
        total += money(i * 100);
    }
    // Any row other than the first or last will do: preparing walks through the dataset, and a
    // moved position would show afterwards.
    ds.setCurrentRow(7);
    Report rep = Report::fromFile(test::layoutPath("GraficoVendas"));
    rep.bind("frxDBVendasClientes", &ds);
    // The line break separates the two title lines, which come back as two text items.
    rep.object("Chart1").text =
        "Vendas Finalizadas por Clientes\nPeríodo:01/03/2024 a 31/03/2024 - Valor Total das "
        "Vendas:" +
        currencyText(total);
    PreparedReport r = prepare(rep);
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(ds.currentRow(), 7);  // the dataset's row is put back

    EXPECT_EQ(
        texts(ofKind(r, "Chart1:title", Item::Text)),
        (QStringList{"Vendas Finalizadas por Clientes",
                     "Período:01/03/2024 a 31/03/2024 - Valor Total das Vendas:R$ 32.500,00"}));
    // 19 largest customers and the other 6 together, each bar its own colour.
    const auto bars = leftToRight(ofKind(r, "Chart1:bar", Item::Box));
    // These size checks are assertions because the following lines index into the lists.
    ASSERT_EQ(bars.size(), 20u);
    QSet<QRgb> colours;
    for (const Item* b : bars) colours.insert(b->color);
    EXPECT_EQ(colours.size(), 20);
    QStringList legend = texts(ofKind(r, "Chart1:legend", Item::Text));
    ASSERT_EQ(legend.size(), 20);
    EXPECT_EQ(legend.front(), "Cliente 25");
    EXPECT_EQ(legend[18], "Cliente 07");
    EXPECT_EQ(legend.back(), "Outros Clientes");
    const auto swatches = ofKind(r, "Chart1:legend", Item::Box);
    ASSERT_EQ(swatches.size(), 20u);
    // The swatches are taken in page order and the bars from left to right, so this ties a legend
    // entry to its own bar.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(swatches[i]->color, bars[i]->color);

    // Heights in proportion to the values, on one base line, left to right, inside the object.
    const double unit = bars.front()->rect.height() / 2500;
    // Falling by 100 from 2500 to 700, then the summed bar, which stands at the end although it is
    // higher than its neighbour.
    const int values[] = {2500, 2400, 2300, 2200, 2100, 2000, 1900, 1800, 1700, 1600,
                          1500, 1400, 1300, 1200, 1100, 1000, 900,  800,  700,  2100};
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bars[i]->rect.height(), values[i] * unit, 1e-6);
        EXPECT_NEAR(bars[i]->rect.bottom(), bars[0]->rect.bottom(), 1e-6);
        if (i > 0) {
            EXPECT_GT(bars[i]->rect.left(), bars[i - 1]->rect.right());
        }
        EXPECT_TRUE(QRectF(10, 10, 277, 187).contains(bars[i]->rect));
    }
    // Marks: each bar's share of the whole, over its bar.
    const auto marks = leftToRight(ofKind(r, "Chart1:mark", Item::Text));
    ASSERT_EQ(marks.size(), 20u);
    EXPECT_EQ(marks.front()->text, "7,69 %");  // 2500 of 32500
    EXPECT_EQ(marks.back()->text, "6,46 %");   // 2100 of 32500
    // One bar in the middle is enough to see that a mark is centred on its bar and clear of its
    // top.
    EXPECT_NEAR(marks[3]->rect.center().x(), bars[3]->rect.center().x(), 1e-6);
    EXPECT_LT(marks[3]->rect.bottom(), bars[3]->rect.top());
    // No captions under the bars; the value axis in money.
    EXPECT_TRUE(r.named(0, "Chart1:category").empty());
    const QStringList ticks = texts(ofKind(r, "Chart1:tick", Item::Text));
    ASSERT_GE(ticks.size(), 3);
    EXPECT_TRUE(ticks.contains("R$ 0"));  // whole ticks without decimals
    for (const QString& t : ticks) EXPECT_TRUE(t.startsWith("R$ ")) << t.toStdString();
}

// A month of days on the landscape page: 31 bars of about the same share, whose marks are wider
// than a bar's slot, never run into each other and each stands over its own bar.
TEST(ChartReport, MarksOfManyNarrowBarsStandApart) {
    // The chart is set up by hand and laid out without a report or page, so its box starts at 0, 0
    // and a top below zero means a mark has left it.
    ReportObject o;
    o.kind = ObjectKind::Chart;
    o.name = "Chart1";
    o.format = "%2.2m";
    o.chart.marks = ChartSpec::Marks::Percent;
    o.chart.legend = true;
    o.chart.categories = false;
    ChartFonts f;
    f.normalSpec = f.titleSpec = FontSpec{QStringLiteral("Arial"), 8};
    std::vector<ChartPoint> bars;
    for (int dia = 1; dia <= 31; ++dia)
        bars.push_back({QString("%1/03/2024").arg(dia, 2, 10, QChar('0')), money(1000 + dia * 7)});
    const std::vector<Item> items = layoutChart(o, bars, QRectF(0, 0, 277, 187), f);
    std::vector<QRectF> marcas, barras;
    for (const Item& i : items) {
        // Half a millimetre is taken off both sides, so neighbouring boxes may overlap by up to 1
        // mm in their margins without counting as a collision.
        if (i.name == "Chart1:mark" && i.kind == Item::Text)
            marcas.push_back(i.rect.adjusted(0.5, 0, -0.5, 0));  // the text's own box
        if (i.name == "Chart1:bar") barras.push_back(i.rect);
    }
    ASSERT_EQ(marcas.size(), 31u);
    ASSERT_EQ(barras.size(), 31u);
    // A precondition of the test: 31 bars in 277 mm have less than 9 mm each. Marks centred on
    // their bars and wider than that overlap sideways, so only different heights can separate
    // them.
    EXPECT_GT(marcas[0].width(), barras[1].left() - barras[0].left());  // wider than a slot
    for (size_t a = 0; a < marcas.size(); ++a) {
        EXPECT_NEAR(marcas[a].center().x(), barras[a].center().x(), 1e-6);
        EXPECT_LE(marcas[a].bottom(), barras[a].top());
        EXPECT_GE(marcas[a].top(), 0);
        for (size_t b = a + 1; b < marcas.size(); ++b)
            EXPECT_FALSE(marcas[a].intersects(marcas[b])) << a << " and " << b;
    }
}

// The largest value comes last and the smallest in the middle, so any sorting would show in the
// texts below.
TEST(ChartReport, HorizontalBarsKeepTheDatasetOrderWithValueMarksAndCaptions) {
    MemoryRowSource ds({"MESANO", "TOTAL"});
    ds.append({"1/2024", money(1500)});
    ds.append({"2/2024", money(500.5)});
    ds.append({"3/2024", money(3000)});
    Report rep = Report::fromFile(test::layoutPath("GraficoHorizontal"));
    rep.bind("ds", &ds);
    PreparedReport r = prepare(rep);

    EXPECT_EQ(texts(ofKind(r, "Chart1:category", Item::Text)),
              (QStringList{"1/2024", "2/2024", "3/2024"}));
    EXPECT_EQ(texts(ofKind(r, "Chart1:mark", Item::Text)),
              (QStringList{"R$ 1.500,00", "R$ 500,50", "R$ 3.000,00"}));
    EXPECT_EQ(texts(ofKind(r, "Chart1:caption", Item::Text)),
              (QStringList{"Mês", "Total vendido"}));
    // The page order, by tops, is already the order from top to bottom, so no sorting is needed
    // for bars that lie one under the other.
    const auto bars = ofKind(r, "Chart1:bar", Item::Box);
    ASSERT_EQ(bars.size(), 3u);
    // The third bar, worth 3000, gives the scale here, along the width instead of the height.
    const double unit = bars[2]->rect.width() / 3000;
    EXPECT_NEAR(bars[0]->rect.width(), 1500 * unit, 1e-6);
    EXPECT_NEAR(bars[1]->rect.width(), 500.5 * unit, 1e-6);
    for (const Item* b : bars) EXPECT_NEAR(b->rect.left(), bars[0]->rect.left(), 1e-6);
    EXPECT_LT(bars[0]->rect.bottom(), bars[1]->rect.top());
    // Captions right-aligned before the bars, marks after their ends.
    const auto cats = ofKind(r, "Chart1:category", Item::Text);
    EXPECT_LE(cats[0]->rect.right(), bars[0]->rect.left() + 0.5);
    EXPECT_GT(ofKind(r, "Chart1:mark", Item::Text)[1]->rect.left(), bars[1]->rect.right());
}

TEST(ChartReport, PrintsLikeAnyObject) {
    MemoryRowSource ds({"MESANO", "TOTAL"});
    ds.append({"1/2024", money(1500)});
    ds.append({"2/2024", money(700)});
    Report rep = Report::fromFile(test::layoutPath("GraficoHorizontal"));
    rep.bind("ds", &ds);
    PreparedReport r = prepare(rep);

    // The bars' colours reach the image.
    const QImage img = pageImage(r, 0, 50);
    const auto bars = ofKind(r, "Chart1:bar", Item::Box);
    // Items are placed in millimetres, so the centre is multiplied by 50 / 25.4 to get pixels. The
    // centre is used because the colour can be blended at a bar's edge.
    const QPointF c = bars[1]->rect.center() * (50 / 25.4);
    EXPECT_EQ(img.pixel(c.toPoint()), bars[1]->color);
    // And survive the prepared-report file.
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    r.save(buf);
    // Writing leaves the position at the end of the buffer, and loading would find nothing there.
    buf.seek(0);
    PreparedReport back = PreparedReport::load(buf);
    const auto again = ofKind(back, "Chart1:bar", Item::Box);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1]->color, bars[1]->color);
    // Compared exactly, not with a tolerance: the saved file may not round the coordinates.
    EXPECT_EQ(again[1]->rect, bars[1]->rect);

    test::TempFolder dir;
    const QString pdf = dir.path() + "/grafico.pdf";
    exportPdf(r, pdf);
    // Only shows that a file with some content was written; the drawing is not looked into.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    const QString html = dir.path() + "/grafico.html";
    exportHtml(r, html);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The colour is written as #rrggbb, without the alpha part of the item's value.
    EXPECT_TRUE(QString::fromUtf8(f.readAll())
                    .contains("background:" + QColor::fromRgba(bars[1]->color).name()));
}

// The two causes are tried on one report: first no dataset is bound under the name, then one that
// lacks the value field. The second has no rows either, so the field must be missed even when
// there is nothing to read.
TEST(ChartReport, ChartWithoutItsDatasetIsALayoutError) {
    Report rep = Report::fromFile(test::layoutPath("GraficoHorizontal"));
    EXPECT_THROW(prepare(rep), LayoutError);
    MemoryRowSource ds({"MESANO"});
    rep.bind("ds", &ds);
    EXPECT_THROW(prepare(rep), LayoutError);  // no field TOTAL
}
