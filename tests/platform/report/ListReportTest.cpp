/*
 * Checks how the report engine lays out lists and groups, by preparing small data sets and
 * comparing item texts and places in millimetres. ListFixture binds its sources once, the tests
 * append rows, and prepare() turns both into pages. Other tests build a Layout in code, either
 * through buildListFrame or band by band, to check the frame's measures, a repeated total line and
 * the closing order of nested groups. Expected places come from the page size, the margins and the
 * band heights, so a change to the layouts used here moves them.
 */
#include <gtest/gtest.h>

#include "platform/report/Engine.h"
#include "platform/report/Format.h"
#include "platform/report/ListFrame.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace report;

namespace {

// The report is bound to the addresses of the members, so rows appended after construction are
// still seen by prepare(). The fixture must outlive every prepare() call on its report.
struct ListFixture {
    MemoryRowSource header = test::headerRows({"Loja Modelo", "Rua A, 10"});
    MemoryRowSource rows{{"CODIGO", "NOME", "VALOR", "GRUPO", "FORMA"}};
    Report report = Report::fromFile(test::layoutPath("ListaSimples"));

    ListFixture() {
        report.bind("frxDBDataset2", &header);
        report.bind("frxDBLista", &rows);
    }
    // Numbers go on from the rows already there: after add(3) the next call starts at "Cliente 4".
    // The default amount prints as R$ 1.234,50, since the scaled value carries four decimals.
    void add(int n, const QString& grupo = "A", const QString& forma = "V",
             db::Currency valor = db::Currency::fromScaled(12345000)) {
        for (int i = 0; i < n; ++i)
            rows.append({rows.rowCount() + 1, QString("Cliente %1").arg(rows.rowCount() + 1), valor,
                         grupo, forma});
    }
};

}  // namespace

TEST(ListReport, PlacesFrameRowsAndTotalsOnOnePage) {
    ListFixture f;
    f.rows.append({1, "Ana", db::Currency::fromScaled(12345000), "A", "V"});
    // Square brackets mark expressions in layout texts, as in [ds."G"], but a value that comes
    // from the data must print them unchanged.
    f.rows.append({22, "Bruno [filial]", db::Currency::fromScaled(-5000), "A", "V"});
    f.report.setText("lbDatas", "Período: 01/03/2024 a 31/03/2024");
    // The caller computes this total: 12345000 - 5000 = 12340000, printed as R$ 1.234,00.
    f.report.setText("lbTotal", "Valor Total: " + currencyText(db::Currency::fromScaled(12340000)));
    PreparedReport r = prepare(f.report, test::fixedTime());

    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(test::textsOf(r, 0, "lbTitulo"), QStringList{"Relatório de Teste"});
    EXPECT_EQ(test::textsOf(r, 0, "lbTexto1"), QStringList{"Loja Modelo"});
    EXPECT_TRUE(test::textsOf(r, 0, "lbTexto3").isEmpty());  // empty lines print nothing
    EXPECT_EQ(test::textsOf(r, 0, "mNOME"), (QStringList{"Ana", "Bruno [filial]"}));
    EXPECT_EQ(test::textsOf(r, 0, "mVALOR"), (QStringList{"R$ 1.234,50", "-R$ 0,50"}));
    EXPECT_EQ(test::textsOf(r, 0, "capVALOR"), QStringList{"Valor"});
    EXPECT_EQ(test::textsOf(r, 0, "lbTotal"), QStringList{"Valor Total: R$ 1.234,00"});
    EXPECT_EQ(test::textsOf(r, 0, "mRodapePagina"), QStringList{"Página: 1 de 1"});
    EXPECT_EQ(test::textsOf(r, 0, "mRodapeData"), QStringList{"15/03/2024 - 14:30:05"});

    // Company header at the top margin, its child (title, period, captions) under it, rows 4 mm
    // apart.
    EXPECT_DOUBLE_EQ(test::only(r, 0, "lbTexto1").rect.top(), 10);
    EXPECT_DOUBLE_EQ(test::only(r, 0, "lbTitulo").rect.top(), 40);
    auto names = r.named(0, "mNOME");
    // The period line is set here. Without it the rows would start at 54.5, as in the page break
    // test below, so that line takes 4.5 mm.
    EXPECT_DOUBLE_EQ(names[0]->rect.top(), 59);
    EXPECT_DOUBLE_EQ(names[1]->rect.top(), 63);
    EXPECT_DOUBLE_EQ(names[0]->rect.left(), 30);  // left margin + the code column
    const Item& value = *r.named(0, "mVALOR")[0];
    EXPECT_TRUE(value.align & Qt::AlignRight);
    EXPECT_EQ(r.fonts[value.font].family, "Tahoma");
    // At 96 pixels to the inch, 11 px are 11 * 72 / 96 = 8.25 points.
    EXPECT_DOUBLE_EQ(r.fonts[value.font].size, 8.25);  // 11 px
    EXPECT_TRUE(r.fonts[test::only(r, 0, "lbTitulo").font].bold);
    // The page footer sits at the bottom margin.
    EXPECT_DOUBLE_EQ(test::only(r, 0, "mRodapePagina").rect.top(), 297 - 10 - 8 + 2);
}

TEST(ListReport, BreaksPagesRepeatsTheHeaderAndCountsPages) {
    ListFixture f;
    f.add(150);
    f.report.setText("lbTotal", "Total");
    PrepareOptions o;
    std::pair<int, int> progress;
    // Each call overwrites the pair, so what is left is the last report of progress, which must be
    // all rows done.
    o.progress = [&](int done, int total) { progress = {done, total}; };
    PreparedReport r = prepare(f.report, o);
    EXPECT_EQ(progress, std::make_pair(150, 150));
    // 224.5 mm between the header (54.5, no period line) and the footer (279): 56 rows a page.
    ASSERT_EQ(r.pageCount(), 3);
    // Adds up over the pages, so a row lost or printed twice at a break shows: 56 + 56 + 38 = 150.
    int rows = 0;
    for (int p = 0; p < 3; ++p) {
        rows += int(r.named(p, "mNOME").size());
        EXPECT_EQ(test::textsOf(r, p, "lbTitulo").size(), 1) << p;
        EXPECT_EQ(test::textsOf(r, p, "mRodapePagina"),
                  QStringList{QString("Página: %1 de 3").arg(p + 1)});
    }
    EXPECT_EQ(r.named(0, "mNOME").size(), 56u);
    EXPECT_EQ(rows, 150);
    // The header is as tall on the second page as on the first, so the rows start at the same
    // height.
    EXPECT_DOUBLE_EQ(r.named(1, "mNOME")[0]->rect.top(), 54.5);
    EXPECT_EQ(r.named(1, "mNOME")[0]->text, "Cliente 57");
    EXPECT_EQ(test::textsOf(r, 2, "lbTotal").size(), 1);
    // The row stream carries every printed row for the row-based exports.
    int streamRows = 0;
    // The stream also names the band of each row, so counting only the data band leaves out titles
    // and totals.
    for (const StreamRow& s : r.rows) streamRows += s.band == "MasterData1";
    EXPECT_EQ(streamRows, 150);
}

// No row exists to start a page, yet the page and its title must still come out.
TEST(ListReport, EmptyDatasetStillPrintsTheFrame) {
    ListFixture f;
    PreparedReport r = prepare(f.report);
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_TRUE(r.named(0, "mNOME").empty());
    EXPECT_EQ(test::textsOf(r, 0, "lbTitulo"), QStringList{"Relatório de Teste"});
}

TEST(ListReport, LandscapeFrameFollowsTheListMargins) {
    ListSpec spec;
    spec.dataset = "ds";
    spec.landscape = true;
    spec.title = "Paisagem";
    spec.columns = {{"Nome", "NOME", 100}};
    spec.heading = "CabecalhoEmpresa";
    Layout l;
    l.name = "Paisagem";
    buildListFrame(l, spec);
    EXPECT_DOUBLE_EQ(l.page.width, 297);
    EXPECT_DOUBLE_EQ(l.page.right, 15);
    Report rep(l);
    EXPECT_DOUBLE_EQ(rep.band("Titulo").height, 31);
    // 272 is the page width of 297 less 25 mm of margins, 15 of them on the right.
    EXPECT_DOUBLE_EQ(rep.object("lbTexto1").rect.width(), 272);
}

// A total line repeated at run time lays the summary out as the same lines written one by one:
// the copies one below the other, what follows moved down, the band grown.
TEST(ListReport, RepeatedTotalLineLaysOutAsLinesWrittenOneByOne) {
    // Builds a list whose summary has one total line for each given name, so both reports differ
    // only in how their lines came about.
    auto lista = [](std::vector<QString> totais) {
        ListSpec spec;
        spec.dataset = "ds";
        spec.columns = {{"Nome", "NOME", 100}};
        for (const QString& t : totais) spec.totals.push_back({t, {}, {}});
        Layout l;
        l.name = "Totais";
        buildListFrame(l, spec);
        return Report(l);
    };
    Report repetida = lista({"lbTotal", "lbTotalForma", "lbNota"});
    // Each copy is named after the line plus its suffix, so "V" gives lbTotalFormaV, the name
    // written out by hand in the other report.
    repetida.repeatLine("lbTotalForma", {"V", "P", "C"});
    Report escrita =
        lista({"lbTotal", "lbTotalFormaV", "lbTotalFormaP", "lbTotalFormaC", "lbNota"});
    const Band& sumario = escrita.band("Sumario");
    EXPECT_DOUBLE_EQ(repetida.band("Sumario").height, sumario.height);
    ASSERT_EQ(repetida.band("Sumario").objects.size(), sumario.objects.size());
    for (const ReportObject& o : sumario.objects) {
        // An object without a name cannot be looked up in the other report. The count compared
        // above still includes it.
        if (o.name.isEmpty()) continue;  // the rule above the totals
        SCOPED_TRACE(o.name.toStdString());
        ASSERT_NE(repetida.findObject(o.name), nullptr);
        EXPECT_EQ(repetida.object(o.name).rect, o.rect);
    }
    // The repeated line is replaced by its copies and does not stay beside them.
    EXPECT_EQ(repetida.findObject("lbTotalForma"), nullptr);
    EXPECT_THROW(repetida.repeatLine("lbNada", {"V"}), LayoutError);
}

TEST(GroupedReport, SumsGroupsReprintsTheGroupHeaderAndSumsByLetter) {
    ListFixture f;
    // Replacing the fixture's report drops the bindings made in its constructor, so both sources
    // are bound again.
    f.report = Report::fromFile(test::layoutPath("Agrupado"));
    f.report.bind("frxDBDataset2", &f.header);
    f.report.bind("frxDBLista", &f.rows);
    // Group A sums to 3 * 10 = 30 and group B to 60 * 1 + 2 * 100 = 260, together 290. Letter V
    // runs across both groups: 30 + 200 = 230.
    f.add(3, "A", "V", db::Currency::fromUnits(10));
    f.add(60, "B", "P", db::Currency::fromUnits(1));
    f.add(2, "B", "V", db::Currency::fromUnits(100));
    PreparedReport r = prepare(f.report);

    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_EQ(test::textsOf(r, 0, "mGrupo"), (QStringList{"Grupo: A", "Grupo: B"}));
    // Group B goes on over the page break: its header is printed again at the top.
    EXPECT_EQ(test::textsOf(r, 1, "mGrupo"), QStringList{"Grupo: B"});
    EXPECT_DOUBLE_EQ(test::only(r, 1, "mGrupo").rect.top(), 54.5 + 1);
    EXPECT_EQ(test::textsOf(r, 0, "mTotalGrupo"), QStringList{"Total do Grupo: R$ 30,00"});
    // Group B is split by the page break, so its sum must take in the rows printed on the first
    // page too.
    EXPECT_EQ(test::textsOf(r, 1, "mTotalGrupo"), QStringList{"Total do Grupo: R$ 260,00"});
    EXPECT_EQ(test::textsOf(r, 1, "lbTotal"), QStringList{"Valor Total: R$ 290,00"});
    EXPECT_EQ(test::textsOf(r, 1, "lbTotalV"), QStringList{"Total à Vista: 230,00"});
    // The group footer follows the group's last row.
    const Item& lastRow = *r.named(1, "mNOME").back();
    EXPECT_NEAR(test::only(r, 1, "mTotalGrupo").rect.top(), lastRow.rect.bottom() + 0.5, 1e-9);
}

TEST(GroupedReport, NestedGroupsCloseInnerFirst) {
    Layout l;
    l.name = "Aninhado";
    // Makes a band of 5 mm with one text object named "m" plus the band's name, which is how the
    // items are recognised at the end.
    auto band = [](BandType t, const QString& name, const QString& text, const QString& cond = {}) {
        Band b;
        b.type = t;
        b.name = name;
        b.height = 5;
        b.condition = cond;
        // Only the data band names the source. The group bands have none and take their values
        // from the rows it runs through.
        b.dataset = t == BandType::MasterData ? "ds" : "";
        ReportObject o;
        o.name = "m" + name;
        o.rect = QRectF(0, 0, 100, 5);
        o.text = text;
        // The headers print the group key, which is text. The other bands print numbers, so 1
        // comes out as 1,00.
        if (t != BandType::GroupHeader) o.format = "%2.2n";
        b.objects.push_back(o);
        return b;
    };
    // Headers go from the outer group to the inner one and footers the other way round, so F2
    // closes G2 and F1 closes G1.
    l.bands = {band(BandType::GroupHeader, "G1", "[ds.\"G\"]", "[ds.\"G\"]"),
               band(BandType::GroupHeader, "G2", "[ds.\"S\"]", "[ds.\"S\"]"),
               band(BandType::MasterData, "Dados", "[ds.\"V\"]"),
               band(BandType::GroupFooter, "F2", "[SUM(ds.\"V\")]"),
               band(BandType::GroupFooter, "F1", "[SUM(ds.\"V\")]")};
    MemoryRowSource ds({"G", "S", "V"});
    ds.append({"A", "x", 1});
    ds.append({"A", "y", 2});
    ds.append({"B", "y", 4});  // the outer change restarts the inner group even on equal keys
    Report rep(l);
    rep.bind("ds", &ds);
    PreparedReport r = prepare(rep);
    QStringList order;
    for (const Item& i : r.pages[0].items) order << i.name + "=" + i.text;
    // From x to y only G2 closes, with 1,00. From A to B the inner footer prints 2,00 first, then
    // the outer one 1 + 2 = 3,00. The end of the data closes both groups in the same order.
    EXPECT_EQ(order, (QStringList{"mG1=A", "mG2=x", "mDados=1,00", "mF2=1,00", "mG2=y",
                                  "mDados=2,00", "mF2=2,00", "mF1=3,00", "mG1=B", "mG2=y",
                                  "mDados=4,00", "mF2=4,00", "mF1=4,00"}));
}
