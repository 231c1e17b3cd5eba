/*
 * Lays reports out into pages and checks where each object lands, what it says and where pages
 * break. A test loads a layout from a file or builds one in code, binds in-memory rows to the
 * dataset names its expressions use, and calls prepare(), whose result lists the placed items of
 * each page, found by object name. Changes to a report show in the next prepare(), so several
 * tests prepare the same report more than once and compare. Positions are in millimetres from the
 * corner of the sheet, margins included.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include "core/RegrasImpressao.h"
#include "platform/report/Engine.h"
#include "platform/report/Present.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace report;

namespace {

// The numbers are padded to three digits, as in "Linha 001 do texto", and no two lines are alike,
// so a line lost, doubled or moved at a page break changes the joined text.
QString longText(int lines) {
    QStringList l;
    for (int i = 1; i <= lines; ++i) l << QString("Linha %1 do texto").arg(i, 3, 10, QChar('0'));
    return l.join('\n');
}

// A receipt-shaped report: one sale, its items, its cheques.
struct Receipt {
    MemoryRowSource header = test::headerRows({"Loja Modelo"});
    MemoryRowSource sale{{"CODIGO", "DATA", "HORA", "CODIGO_VENDEDOR", "NOME_VENDEDOR", "CODIGO_1",
                          "NOME", "CPF", "ENDERECO", "CIDADE", "OBSERVACOES"}};
    MemoryRowSource items{
        {"CODIGO", "DESCRICAO", "UNIDADE", "QUANTIDADE", "VALOR_UNITARIO", "VALORTOTAL"}};
    MemoryRowSource cheques{{"CODIGO", "BOM_PARA", "VALOR"}};
    // The sources above are bound to this report by address, so they live beside it as members.
    Report report = Report::fromFile(test::layoutPath("ComprovanteVenda"));

    // The number of items is a parameter so that a test can fill more than one page; the default
    // of 3 fits on one.
    explicit Receipt(int itemCount = 3) {
        sale.append({"000123", QDate(2024, 3, 15), QTime(10, 5), "7", "Vendedor Um", "42",
                     "Maria da Silva", "123.456.789-00", "Rua das Flores", "Curitiba", QString()});
        // The figures agree with each other: 15000 scaled by four decimals is a quantity of 1.5,
        // which at 10 a unit gives the 15 of the total.
        for (int i = 0; i < itemCount; ++i)
            items.append({QString("%1").arg(i + 1, 15), QString("Produto %1").arg(i + 1), "UN",
                          db::Currency::fromScaled(15000), db::Currency::fromUnits(10),
                          db::Currency::fromUnits(15)});
        cheques.append({1, QDate(2024, 4, 15), db::Currency::fromUnits(50)});
        // These names must match the ones written in the layout's expressions, such as
        // [frxDBDataset1."NOME"]; the field names in the sources likewise.
        report.bind("frxDBDataset2", &header);
        report.bind("frxDBDataset1", &sale);
        report.bind("frxDBItensVenda", &items);
        report.bind("frxDBDataset4", &cheques);
    }
};

}  // namespace

TEST(GrowingMemo, GrowsPushesWhatFollowsAndSplitsAcrossPages) {
    Report rep = Report::fromFile(test::layoutPath("MemoLongo"));
    MemoryRowSource ds({"TEXTO"});
    ds.append({longText(120)});
    rep.bind("dsObs", &ds);
    PreparedReport r = prepare(rep);

    ASSERT_GE(r.pageCount(), 2);
    QStringList all;
    // Overwritten on each page, so after the loop it holds the bottom of the last line on the last
    // page.
    double lastBottom = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        auto lines = r.named(p, "mTexto");
        ASSERT_FALSE(lines.empty()) << p;
        // Each page's part starts under the page header and stays above the footer.
        EXPECT_DOUBLE_EQ(lines.front()->rect.top(), 20) << p;
        for (const Item* i : lines) {
            // The limit is 279 mm. The small tolerance absorbs rounding from adding up many line
            // heights.
            EXPECT_LE(i->rect.bottom(), 297 - 10 - 8 + 1e-6);
            all << i->text;
        }
        lastBottom = lines.back()->rect.bottom();
        // The total has to be right on the first page too, although it is known only once the
        // whole text has been laid out.
        EXPECT_EQ(test::textsOf(r, p, "mPagina"),
                  QStringList{QString("Página %1 de %2").arg(p + 1).arg(r.pageCount())});
    }
    EXPECT_EQ(all.join('\n'), longText(120));  // no line lost or doubled at the breaks
    EXPECT_EQ(test::textsOf(r, 0, "mRotulo"), QStringList{"Texto:"});
    // The memo below was pushed down by the growth and ends up after the last line.
    const Item& after = test::only(r, r.pageCount() - 1, "mDepois");
    // The object keeps its distance of 1 mm to the memo above, measured from the grown bottom and
    // not from the design height.
    EXPECT_NEAR(after.rect.top(), lastBottom + 1, 0.01);
}

TEST(GrowingMemo, WrapsLongWordsAndKeepsShortTextInItsHeight) {
    Report rep = Report::fromFile(test::layoutPath("MemoLongo"));
    MemoryRowSource ds({"TEXTO"});
    ds.append({"curto"});
    // A word with no space in it, far wider than the memo, which can only be wrapped by breaking
    // it between letters.
    ds.append({QString(400, 'x')});
    rep.bind("dsObs", &ds);
    PreparedReport r = prepare(rep);
    ASSERT_EQ(r.pageCount(), 1);
    auto lines = r.named(0, "mTexto");
    // One line for the short text and at least two for the long word.
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0]->text, "curto");
    // The first band kept its design height: the second row starts 10 mm lower.
    EXPECT_DOUBLE_EQ(lines[1]->rect.top(), 30);
    QString joined;
    // Starts at 1 to skip the short text. The pieces are joined with nothing between them, so a
    // hyphen or space added at a break would show.
    for (size_t i = 1; i < lines.size(); ++i) joined += lines[i]->text;
    EXPECT_EQ(joined, QString(400, 'x'));
}

TEST(RunTimeChanges, HiddenBandAndShortenedBandClipTheirObjects) {
    Receipt rec;
    // Prepared first without changes, to show that these names do print. Otherwise the checks for
    // empty lists below would also pass for a misspelt name.
    PreparedReport full = prepare(rec.report);
    EXPECT_EQ(test::textsOf(full, 0, "mNomeCliente"), QStringList{"Maria da Silva"});
    EXPECT_EQ(test::textsOf(full, 0, "capCodigoCheque"), QStringList{"Cód.Cheque"});

    // The captions and the rows are separate bands, so both have to be hidden for the cheques to
    // vanish.
    rec.report.setVisible("HeaderCheques", false);
    rec.report.setVisible("MasterDataCheques", false);
    // band() hands out the report's own band, so the new height holds for the next prepare().
    rec.report.band("MasterData1").height = 6.5;  // a sale without a customer
    rec.report.setText("mFormaPagamento", "Em Aberto");
    PreparedReport r = prepare(rec.report);

    EXPECT_TRUE(r.named(0, "capCodigoCheque").empty());
    EXPECT_TRUE(r.named(0, "mValorCheque").empty());
    // Objects below the shortened height are not printed, the code and name included.
    EXPECT_TRUE(r.named(0, "mNomeCliente").empty());
    EXPECT_TRUE(r.named(0, "mCodigoCliente").empty());
    EXPECT_TRUE(r.named(0, "mCpf").empty());
    EXPECT_EQ(test::textsOf(r, 0, "mFormaPagamento"), QStringList{"Em Aberto"});
    EXPECT_EQ(test::textsOf(r, 0, "mCodigo"), QStringList{"000123"});
    // What follows moves up: header 30 + title 7 from the top margin, then 6.5 mm of sale.
    EXPECT_DOUBLE_EQ(test::only(r, 0, "capDescricao").rect.top(), 10 + 30 + 7 + 6.5 + 1);
}

TEST(RunTimeChanges, FindsByNameWithoutRegardToCaseAndMovesObjects) {
    Receipt rec;
    EXPECT_EQ(rec.report.findBand("masterdata1"), rec.report.findBand("MasterData1"));
    EXPECT_EQ(rec.report.findObject("LBTOTAL1"), &rec.report.object("lbTotal1"));
    // The two lookups differ on an unknown name: findObject() returns null for the caller to test,
    // object() throws.
    EXPECT_EQ(rec.report.findObject("naoExiste"), nullptr);
    EXPECT_THROW(rec.report.object("naoExiste"), LayoutError);

    // An object's rect is relative to the printable area: 20 here becomes 30 on the page, after
    // the left margin of 10. moveLeft() keeps the width.
    rec.report.object("lbTotal1").rect.moveLeft(20);
    // The assignment replaces the whole alignment, so the vertical flag has to be given again
    // along with the horizontal one.
    rec.report.object("lbTotal1").align = Qt::AlignLeft | Qt::AlignTop;
    rec.report.setText("lbTotal1", "Valor Total da Venda:R$ 45,00");
    rec.report.setVisible("LinhaAssinatura", false);
    PreparedReport r = prepare(rec.report);
    const Item& total = test::only(r, 0, "lbTotal1");
    EXPECT_DOUBLE_EQ(total.rect.left(), 30);
    EXPECT_TRUE(total.align & Qt::AlignLeft);
    EXPECT_EQ(total.text, "Valor Total da Venda:R$ 45,00");
    EXPECT_TRUE(r.named(0, "LinhaAssinatura").empty());
}

TEST(RunTimeChanges, A4LayoutSwitchesToA5AndBack) {
    // Forty items, enough to need a second page on the smaller paper.
    Receipt rec(40);
    core::setPaperA5(rec.report);
    PreparedReport a5 = prepare(rec.report);
    ASSERT_GE(a5.pageCount(), 2);
    EXPECT_EQ(a5.pages[0].size, QSizeF(216, 140));
    EXPECT_TRUE(a5.pages[0].landscape);
    EXPECT_DOUBLE_EQ(test::only(a5, 0, "lbTexto1").rect.top(), 3);   // top margin 3
    EXPECT_DOUBLE_EQ(test::only(a5, 0, "mPagina").rect.top(), 134);  // bottom margin 0
    EXPECT_DOUBLE_EQ(test::only(a5, 0, "lbTexto1").rect.left(), 10);
    // The item captions are repeated on the next page.
    EXPECT_EQ(test::textsOf(a5, 1, "capDescricao"), QStringList{"Descrição do Produto"});
    // Counted over all pages, since the break falls somewhere among the items; 40 in total means
    // none was dropped or printed twice there.
    int items = 0;
    for (int p = 0; p < a5.pageCount(); ++p) items += int(a5.named(p, "mDescricao").size());
    EXPECT_EQ(items, 40);

    // The same report is switched back, so whatever the A5 switch altered has to be restored: the
    // size below, and the top margin from 3 to 10.
    core::setPaperA4(rec.report);
    PreparedReport a4 = prepare(rec.report);
    EXPECT_LT(a4.pageCount(), a5.pageCount());
    EXPECT_EQ(a4.pages[0].size, QSizeF(210, 297));
    EXPECT_DOUBLE_EQ(test::only(a4, 0, "lbTexto1").rect.top(), 10);
}

TEST(Expressions, FormatsFieldsAndReportsBadReferences) {
    Receipt rec;
    PreparedReport r = prepare(rec.report);
    EXPECT_EQ(test::textsOf(r, 0, "mData"), QStringList{"15/03/2024"});
    // There are three item rows, so the first is picked; the quantity of 1.5 prints with three
    // decimals.
    EXPECT_EQ(test::textsOf(r, 0, "mQuantidade")[0], "1,500");
    EXPECT_EQ(test::textsOf(r, 0, "mValorCheque"), QStringList{"R$ 50,00"});

    // A routine's text is printed as given, brackets included.
    rec.report.setText("mFormaPagamento", "[frxDBDataset1.\"NOME\"]");
    // Widened so that the text stays on one line: a wrapped memo yields one item for each line,
    // and the single-text comparison would fail.
    rec.report.object("mFormaPagamento").rect.setWidth(60);
    EXPECT_EQ(test::textsOf(prepare(rec.report), 0, "mFormaPagamento"),
              QStringList{"[frxDBDataset1.\"NOME\"]"});

    // One case for each kind of bad reference: dataset, field, the band of a SUM, and a form of
    // expression the engine does not know, which includes plain arithmetic.
    struct Bad {
        QString text, message;
    } cases[] = {{"[outro.\"NOME\"]", "dataset outro"},
                 {"[frxDBDataset1.\"NAO_EXISTE\"]", "campo NAO_EXISTE"},
                 {"[SUM(frxDBDataset4.\"VALOR\", BandaNenhuma)]", "banda BandaNenhuma"},
                 {"[1 + 2]", "expressão desconhecida"}};
    for (const Bad& c : cases) {
        // Unlike setText(), this text is evaluated. The call stands outside the try, so the error
        // has to come from prepare(). Each round replaces the previous expression, and only one
        // bad reference is present at a time.
        rec.report.setExpression("mFormaPagamento", c.text);
        try {
            prepare(rec.report);
            ADD_FAILURE() << c.text.toStdString();
        } catch (const LayoutError& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.what();
        }
    }
}

TEST(Layouts, CharacterPagesAndBadFilesAreRead) {
    QTemporaryDir dir;
    // Returns the path of the written file. The QFile closes when the lambda ends, so the content
    // is on disk before the layout is read from that path.
    auto write = [&](const QString& name, const QByteArray& xml) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(xml);
        return f.fileName();
    };
    // On a text page x, y and sizes count characters and lines. The expected values below use 2.54
    // mm for a column and 25.4 / 6 mm for a line, so a width of 48 is 121.92 mm and x="10" is 25.4
    // mm, with no margin added.
    Report text = Report::fromFile(write("t.xml", R"(<report name="Cupom"><page text="48"/>
        <band type="masterData" name="Linhas" rows="1" height="2">
          <memo name="mRegua" x="0" y="0" w="48">------------------------------------------------</memo>
          <memo name="mTitulo" x="10" y="1" w="20" align="center">Comprovante</memo>
        </band></report>)"));
    EXPECT_DOUBLE_EQ(text.page().width, 48 * 2.54);
    EXPECT_TRUE(text.page().endless);
    PreparedReport r = prepare(text);
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_DOUBLE_EQ(test::only(r, 0, "mTitulo").rect.left(), 10 * 2.54);
    EXPECT_NEAR(test::only(r, 0, "mTitulo").rect.top(), 25.4 / 6, 1e-9);
    EXPECT_NEAR(r.pages[0].size.height(), 2 * 25.4 / 6, 1e-9);  // endless: as long as its content
    // An item carries the index of its font in the prepared report's list, not the font itself.
    EXPECT_EQ(r.fonts[test::only(r, 0, "mTitulo").font].family, "Courier New");

    // The first case fails on case alone: band types must be spelt exactly, masterData and not
    // masterdata. Names are compared without regard to case, so A and a in the fourth case count
    // as a duplicate.
    struct Bad {
        QByteArray xml;
        QString message;
    } cases[] = {{"<report><band type=\"masterdata\"/></report>", "tipo de banda desconhecido"},
                 {"<report><band type=\"masterData\"><memo x=\"a\"/></band></report>", "linha 1"},
                 {"<relatorio/>", "não é um layout"},
                 {"<report><band type=\"masterData\" name=\"A\"/><band type=\"footer\" "
                  "name=\"a\"/></report>",
                  "repetido"},
                 {"<report><band type=\"masterData\"><memo>sem fim</band></report>", "linha"}};
    for (const Bad& c : cases) {
        try {
            // The same file name is rewritten for each case, so fromFile() has to read the disk
            // every time.
            Report::fromFile(write("bad.xml", c.xml));
            ADD_FAILURE() << c.xml.toStdString();
        } catch (const LayoutError& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.what();
        }
    }
    // load() takes a layout's name and looks for it in the known folders, where fromFile() takes a
    // path.
    EXPECT_THROW(Report::load("NaoExiste"), LayoutError);
    Report::addLayoutFolder(dir.path());
    // Found by the file name, t.xml, while name() gives the name attribute written inside it.
    EXPECT_EQ(Report::load("t").name(), "Cupom");
}

TEST(Columns, TwoColumnBandFillsAcrossThenDown) {
    Layout l;
    l.name = "Etiquetas";
    Band b;
    b.type = BandType::MasterData;
    b.name = "Etiqueta";
    b.dataset = "ds";
    b.height = 20;
    b.columns = 2;
    ReportObject o;
    o.name = "mNome";
    o.rect = QRectF(2, 2, 80, 5);
    o.text = "[ds.\"NOME\"]";
    // push_back() copies, so the object goes into the band before the band goes into the layout; a
    // later change to o or b would not reach it.
    b.objects.push_back(o);
    l.bands.push_back(b);
    MemoryRowSource ds({"NOME"});
    for (int i = 1; i <= 30; ++i) ds.append({QString("N%1").arg(i)});
    Report rep(l);
    rep.bind("ds", &ds);
    PreparedReport r = prepare(rep);
    auto names = r.named(0, "mNome");
    // Only whole rows fit: 277 / 20 gives 13, times two columns is 26, and the other 4 labels go
    // to the second page.
    ASSERT_EQ(names.size(), 26u);  // 13 rows of 20 mm in 277 mm
    EXPECT_EQ(r.pageCount(), 2);
    EXPECT_DOUBLE_EQ(names[0]->rect.left(), 12);
    // The second column starts 95 mm further on, half of the 190 mm between the margins of an A4
    // sheet.
    EXPECT_DOUBLE_EQ(names[1]->rect.left(), 12 + 95);
    EXPECT_DOUBLE_EQ(names[1]->rect.top(), names[0]->rect.top());
    // The third label begins a new row, one band height of 20 mm below, which shows that the order
    // is across first and then down.
    EXPECT_DOUBLE_EQ(names[2]->rect.top(), names[0]->rect.top() + 20);
}
