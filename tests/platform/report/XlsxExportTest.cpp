#include <gtest/gtest.h>

#include <QBuffer>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <limits>

#include "platform/report/XlsxExport.h"
#include "tests/platform/report/ExportFixture.h"
#include "tests/support/ExternalTool.h"

using namespace report;

namespace {

QByteArray unzipped(const QString& zip, const QString& member) {
    return test::runTool("unzip", {"-p", zip, member});
}

struct Cell {
    QString type;  // the t attribute: "inlineStr" for text, empty for numbers and dates
    QString value;
    QString format;  // the number format code of its style; empty for General
};

// The first sheet of a workbook as a spreadsheet program reads it: cells by reference ("C5"), each
// with its number format resolved through styles.xml; and the rows after which a page breaks.
struct Sheet {
    QMap<QString, Cell> cells;
    std::vector<int> breaks;
    int lastRow = 0;

    explicit Sheet(const QString& path) {
        QMap<int, QString> formats;  // numFmtId -> code
        std::vector<int> xfFormats;
        QXmlStreamReader styles(unzipped(path, "xl/styles.xml"));
        bool inXfs = false;
        while (!styles.atEnd()) {
            styles.readNext();
            if (styles.isStartElement() && styles.name() == u"numFmt")
                formats[styles.attributes().value("numFmtId").toInt()] =
                    styles.attributes().value("formatCode").toString();
            if (styles.name() == u"cellXfs") inXfs = styles.isStartElement();
            if (inXfs && styles.isStartElement() && styles.name() == u"xf")
                xfFormats.push_back(styles.attributes().value("numFmtId").toInt());
        }
        QXmlStreamReader xml(unzipped(path, "xl/worksheets/sheet1.xml"));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"row") lastRow = xml.attributes().value("r").toInt();
            if (xml.name() == u"brk") breaks.push_back(xml.attributes().value("id").toInt());
            if (xml.name() != u"c") continue;
            const QString ref = xml.attributes().value("r").toString();
            Cell c;
            c.type = xml.attributes().value("t").toString();
            const int s = xml.attributes().value("s").toInt();
            if (s > 0 && s < int(xfFormats.size())) c.format = formats.value(xfFormats[s]);
            c.value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            cells[ref] = c;
        }
    }
    QString text(const QString& ref) const { return cells.value(ref).value; }
    // The first row (from 1) whose column A reads `text`; 0 when none.
    int rowOf(const QString& text) const {
        int row = 0;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it.value().value == text && it.key().startsWith('A')) {
                const int r = it.key().mid(1).toInt();
                row = row ? std::min(row, r) : r;
            }
        return row;
    }
};

}  // namespace

TEST(Xlsx, OneRowPerPrintedRowWithTypedCellsAndPageBreaks) {
    REQUIRE_TOOL("unzip");
    QTemporaryDir dir;
    const QString path = dir.filePath("vendas.xlsx");
    PreparedReport r = test::SalesList(70).prepared();
    ASSERT_EQ(r.pageCount(), 2);
    exportXlsx(r, path);
    const Sheet sheet(path);

    // The page header's lines, without the empty ones, then the title and period.
    EXPECT_EQ(sheet.text("A1"), "Loja Modelo Ltda");
    EXPECT_EQ(sheet.text("A2"), "Rua das Acácias, 100");
    EXPECT_EQ(sheet.text("A3"), "Relatório de Vendas");
    EXPECT_EQ(sheet.text("A4"), "Período: 01/03/2024 a 31/03/2024");

    // Captions in the columns of the data.
    const int caps = sheet.rowOf("Código");
    ASSERT_GT(caps, 0);
    const QStringList captions{"Código", "Data", "Cliente", "Documento", "Quantidade", "Valor"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(sheet.text(QString("%1%2").arg(QChar('A' + i)).arg(caps)), captions[i]);

    // The first data row: number, date, text (as typed, not escaped twice), a document number
    // that stays text, a quantity and an amount as numbers in Brazilian display formats.
    const int first = caps + 1;
    auto at = [&](char col, int row) {
        return sheet.cells.value(QString("%1%2").arg(col).arg(row));
    };
    EXPECT_EQ(at('A', first).value, "1");
    EXPECT_EQ(at('A', first).type, "");
    EXPECT_EQ(at('B', first).value, "45366");  // 15/03/2024
    EXPECT_EQ(at('B', first).format, "dd/mm/yyyy");
    EXPECT_EQ(at('C', first).value, "Cliente <1> & Cia");
    EXPECT_EQ(at('C', first).type, "inlineStr");
    EXPECT_EQ(at('D', first).value, "00123");
    EXPECT_EQ(at('D', first).type, "inlineStr");
    EXPECT_EQ(at('E', first).value, "1.5");
    EXPECT_EQ(at('E', first).format, "#,##0.000");
    EXPECT_EQ(at('F', first).value, "1234.5");
    EXPECT_EQ(at('F', first).format, "\"R$ \"#,##0.00;-\"R$ \"#,##0.00");

    // Every printed data row is one sheet row; a page's rows stay together, and the page
    // breaks where the report's did: after page 1's footer, before page 2's header.
    int dataRows = 0;
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it)
        if (it.key().startsWith('C') && it.value().value.startsWith("Cliente <")) ++dataRows;
    EXPECT_EQ(dataRows, 70);
    ASSERT_EQ(sheet.breaks.size(), 1u);
    const int lastOfPage1 = sheet.breaks[0];
    QStringList footer;
    for (char c = 'A'; c <= 'F'; ++c) footer << at(c, lastOfPage1).value;
    EXPECT_TRUE(footer.contains("Página: 1 de 2")) << footer.join('|').toStdString();
    EXPECT_EQ(at('A', lastOfPage1 + 1).value, "Loja Modelo Ltda");

    // The total, an aggregate, is a number too; the last row is page 2's footer.
    qint64 sum = 0;
    for (int i = 1; i <= 70; ++i) sum += qint64(i) * 12345000;
    bool total = false;
    for (const Cell& c : sheet.cells)
        if (c.value == QString::number(sum / 10000.0, 'f', 1) && c.format.contains("R$"))
            total = true;
    EXPECT_TRUE(total);
    QStringList last;
    for (char c = 'A'; c <= 'F'; ++c) last << at(c, sheet.lastRow).value;
    EXPECT_TRUE(last.contains("Página: 2 de 2")) << last.join('|').toStdString();

    EXPECT_THROW(exportXlsx(r, dir.filePath("nao/existe/vendas.xlsx")), std::runtime_error);
}

TEST(Xlsx, DisplayFormatsBecomeExcelFormats) {
    using T = db::Value::Type;
    struct Case {
        QString format;
        T type;
        QString excel;
    } cases[] = {
        {"%2.2m", T::Currency, "\"R$ \"#,##0.00;-\"R$ \"#,##0.00"},
        {"%2.2m", T::Double, "\"R$ \"#,##0.00;-\"R$ \"#,##0.00"},
        {"%2.3n", T::Double, "#,##0.000"},
        {"%2.0n", T::Currency, "#,##0"},
        {"%2.2f", T::Currency, "0.00"},
        {"%d", T::Int, "0"},
        {"", T::Currency, "0.00"},
        {"", T::Int, ""},
        {"#,##0.00", T::Double, "#,##0.00"},
        {"", T::Date, "dd/mm/yyyy"},
        {"dd/mm/yyyy hh:nn", T::DateTime, "dd/mm/yyyy hh:mm"},
        {"", T::DateTime, "dd/mm/yyyy hh:mm:ss"},
        {"hh:nn", T::Time, "hh:mm"},
        {"%2.2m", T::Text, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(excelFormat(c.format, c.type), c.excel) << c.format.toStdString();
}

TEST(Xlsx, AReportOpenedFromItsFileExportsTheSameSheet) {
    REQUIRE_TOOL("unzip");
    QTemporaryDir dir;
    PreparedReport r = test::SalesList(70).prepared();
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    r.save(buf);
    buf.seek(0);
    const PreparedReport back = PreparedReport::load(buf);
    ASSERT_EQ(back.rows.size(), r.rows.size());

    exportXlsx(r, dir.filePath("direto.xlsx"));
    exportXlsx(back, dir.filePath("do_arquivo.xlsx"));
    const QByteArray sheet = unzipped(dir.filePath("direto.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<v>45366</v>"));
    EXPECT_EQ(unzipped(dir.filePath("do_arquivo.xlsx"), "xl/worksheets/sheet1.xml"), sheet);
}

// A workbook has no infinite or undefined number: such a value goes as the text it printed.
TEST(Xlsx, ANonFiniteNumberGoesAsItsText) {
    REQUIRE_TOOL("unzip");
    QTemporaryDir dir;
    PreparedReport r = test::SalesList(2).prepared();
    const double naoFinitos[] = {std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
    int trocados = 0;
    for (StreamRow& row : r.rows)
        for (StreamCell& c : row.cells)
            if (c.value.type() == db::Value::Type::Currency && trocados < 2) {
                c.value = db::Value(naoFinitos[trocados]);
                c.text = trocados++ ? "NaN" : "INF";
            }
    ASSERT_EQ(trocados, 2);
    const QString path = dir.filePath("nao_finito.xlsx");
    exportXlsx(r, path);
    const Sheet sheet(path);
    for (const char* texto : {"INF", "NaN"}) {
        bool achou = false;
        for (const Cell& c : sheet.cells)
            if (c.value == texto) achou = c.type == "inlineStr";
        EXPECT_TRUE(achou) << texto;
    }
    const QByteArray xml = unzipped(path, "xl/worksheets/sheet1.xml").toLower();
    EXPECT_FALSE(xml.contains("<v>inf") || xml.contains("<v>nan") || xml.contains("<v>-nan"));
}

// An amount the engine summed in binary holds, in its cell, the amount the report shows: the
// workbook reads back exactly 9,71, not a number a hair below it that a comparison with 9,71
// would call different.
TEST(Xlsx, AnAmountSummedInBinaryIsWrittenToItsCent) {
    REQUIRE_TOOL("unzip");
    QTemporaryDir dir;
    PreparedReport r = test::SalesList(2).prepared();
    const double somado = 9.71 - 4e-15;  // no cent of its own
    ASSERT_NE(somado, 9.71);
    int trocados = 0;
    for (StreamRow& row : r.rows)
        for (StreamCell& c : row.cells)
            if (c.value.type() == db::Value::Type::Currency && trocados < 1) {
                c.value = db::Value(somado);
                ++trocados;
            }
    ASSERT_EQ(trocados, 1);
    const QString path = dir.filePath("centavos.xlsx");
    exportXlsx(r, path);
    const Sheet sheet(path);
    EXPECT_EQ(sheet.text(QStringLiteral("F6")).toDouble(), 9.71) << sheet.text("F6").toStdString();
}
