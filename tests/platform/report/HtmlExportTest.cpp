/*
 * Checks the HTML export by writing reports to a temporary folder and reading them back much as a
 * browser would. HtmlPages parses a written file into page sizes, placed texts and picture
 * sources, which the tests compare with the prepared report or with literal rows. The expected
 * table rows follow from SalesList, which computes its values from the row number. The character
 * page test parses the pre element directly instead, since its text has no placed boxes to
 * collect.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "platform/report/HtmlExport.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/TextPage.h"
#include "tests/platform/report/ExportFixture.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/ScriptedDialogs.h"

using namespace report;

namespace {

// A file that cannot be opened reads as an empty string, which HtmlPages then reports as an XML
// error.
QString readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

struct Text {
    double left = 0, top = 0, width = 0;
    QString text;
};

// The key must stand at the start or right after a semicolon, so "width" does not match inside
// "max-width". In "left:7.5mm;top:40mm" the key "top" gives 40. A key that is absent gives 0,
// since an empty capture converts to zero.
double styleMm(const QString& style, const QString& key) {
    QRegularExpression re(QString("(?:^|;)%1:([-0-9.]+)mm").arg(key));
    return re.match(style).captured(1).toDouble();
}

// What a browser shows of the page: the pages' sizes, their texts with their places, and the
// pictures' sources. The page is well-formed, so an XML reader takes it.
struct HtmlPages {
    // Grows in step with texts, one entry for each page div, so the same index means the same page
    // in both.
    std::vector<QSizeF> sizes;
    std::vector<std::vector<Text>> texts;
    QStringList pictures;

    explicit HtmlPages(const QString& path) {
        QXmlStreamReader xml(readAll(path));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            const QString cls = xml.attributes().value("class").toString();
            const QString style = xml.attributes().value("style").toString();
            if (xml.name() == u"div" && cls.split(' ').contains("p")) {
                sizes.emplace_back(styleMm(style, "width"), styleMm(style, "height"));
                texts.emplace_back();
            } else if (xml.name() == u"div" && cls.startsWith('f')) {
                // Relies on a page div having come first, as back() on an empty vector is
                // undefined. readElementText moves the reader to the div's end tag and returns the
                // text with its entities already decoded.
                texts.back().push_back(
                    {styleMm(style, "left"), styleMm(style, "top"), styleMm(style, "width"),
                     xml.readElementText(QXmlStreamReader::IncludeChildElements)});
            } else if (xml.name() == u"img") {
                pictures << xml.attributes().value("src").toString();
            }
        }
        // A syntax error also ends the loop above, so without this check a broken page would just
        // look like a short one.
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }

    // The page's lines as read left to right: texts of one height joined by " | ".
    QStringList lines(int page) const {
        // The exact top is the key, so texts join one line only when their written tops are equal.
        // QMap keeps its keys sorted, which gives the lines from top to bottom.
        QMap<double, std::vector<Text>> rows;
        for (const Text& t : texts[page]) rows[t.top].push_back(t);
        QStringList out;
        for (auto& row : rows) {
            std::sort(row.begin(), row.end(),
                      [](const Text& a, const Text& b) { return a.left < b.left; });
            QStringList cells;
            for (const Text& t : row) cells << t.text;
            out << cells.join(" | ");
        }
        return out;
    }
};

// The format has no alpha channel, so the picture compares equal after a round trip through PNG.
QImage logo() {
    QImage img(120, 30, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    return img;
}

}  // namespace

TEST(Html, PagesOfFixedWidthWithTheTableTextInPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath("vendas.html");
    test::SalesList list(70);
    PreparedReport r = list.prepared();
    ASSERT_EQ(r.pageCount(), 2);
    exportHtml(r, path);

    const HtmlPages html(path);
    ASSERT_EQ(html.sizes.size(), 2u);
    EXPECT_EQ(html.sizes[0], QSizeF(210, 297));

    const QStringList page1 = html.lines(0);
    const QStringList expected{
        "Loja Modelo Ltda",
        "Rua das Acácias, 100",
        "Relatório de Vendas",
        "Período: 01/03/2024 a 31/03/2024",
        "Código | Data | Cliente | Documento | Quantidade | Valor",
        "1 | 15/03/2024 | Cliente <1> & Cia | 00123 | 1,500 | R$ 1.234,50",
        "2 | 16/03/2024 | Cliente <2> & Cia | 00246 | 3,000 | R$ 2.469,00",
    };
    // Also keeps last() below from being called on an empty list.
    ASSERT_GE(page1.size(), expected.size());
    EXPECT_EQ(page1.mid(0, expected.size()), expected);
    EXPECT_EQ(page1.last(), "15/03/2024 - 14:30:05 | Página: 1 de 2");
    const QStringList page2 = html.lines(1);
    // Row 70 from SalesList: 14/03 plus 70 days is 23/05, 70 * 123 padded to five digits is 08610,
    // 70 * 1.5 is 105 and 70 * 1.234,50 is 86.415,00.
    EXPECT_TRUE(
        page2.contains("70 | 23/05/2024 | Cliente <70> & Cia | 08610 | 105,000 | R$ 86.415,00"));
    // The rows sum to 1.234,50 * (1 + ... + 70) = 1.234,50 * 2485. The list matches whole lines,
    // so the total must stand alone on its line.
    EXPECT_TRUE(page2.contains("R$ 3.067.732,50"));

    // Every text stands where the prepared page put it.
    for (int p = 0; p < 2; ++p) {
        std::vector<const Item*> prepared;
        for (const Item& it : r.pages[p].items)
            if (it.kind == Item::Text) prepared.push_back(&it);
        // Texts are compared by index from here on, so the export must write them in the order of
        // the prepared items.
        ASSERT_EQ(prepared.size(), html.texts[p].size());
        for (size_t i = 0; i < prepared.size(); ++i) {
            // A place rounded to hundredths of a millimetre is off by at most 0.005, which this
            // tolerance lets through.
            EXPECT_NEAR(html.texts[p][i].left, prepared[i]->rect.left(), 0.006);
            EXPECT_NEAR(html.texts[p][i].top, prepared[i]->rect.top(), 0.006);
            EXPECT_NEAR(html.texts[p][i].width, prepared[i]->rect.width(), 0.006);
        }
    }

    // Text is escaped, never taken as markup.
    const QString raw = readAll(path);
    EXPECT_TRUE(raw.contains("Cliente &lt;1&gt; &amp; Cia"));
    EXPECT_FALSE(raw.contains("<1>"));

    // The folders do not exist, so the export has to report the failure by throwing.
    EXPECT_THROW(exportHtml(r, dir.filePath("nao/existe/vendas.html")), std::runtime_error);
}

TEST(Html, PicturesAsPngFilesBesideOrInline) {
    QTemporaryDir dir;
    test::SalesList list(70);
    list.setLogo(logo());
    PreparedReport r = list.prepared();
    ASSERT_EQ(r.pageCount(), 2);

    // Beside the page: the logo of both pages written once.
    exportHtml(r, dir.filePath("com logo.html"));
    const HtmlPages files(dir.filePath("com logo.html"));
    // The space is percent-encoded in the source, which is a URL, while the folder on disk keeps
    // it. Two references, one for each page, share one file.
    EXPECT_EQ(files.pictures,
              (QStringList{"com%20logo_arquivos/imagem1.png", "com%20logo_arquivos/imagem1.png"}));
    EXPECT_EQ(QDir(dir.filePath("com logo_arquivos")).entryList(QDir::Files),
              QStringList{"imagem1.png"});
    QImageReader png(dir.filePath("com logo_arquivos/imagem1.png"));
    EXPECT_EQ(png.format(), "png");
    EXPECT_EQ(png.read(), logo());

    // Inline: the same picture inside the page, and no folder.
    exportHtml(r, dir.filePath("embutido.html"), HtmlOptions{.inlinePictures = true});
    const HtmlPages inlined(dir.filePath("embutido.html"));
    ASSERT_EQ(inlined.pictures.size(), 2);
    const QString prefix = "data:image/png;base64,";
    ASSERT_TRUE(inlined.pictures[0].startsWith(prefix));
    // What follows the prefix is the base64 of a whole PNG file, so it must decode to the same
    // pixels.
    const QImage back = QImage::fromData(
        QByteArray::fromBase64(inlined.pictures[0].mid(prefix.size()).toLatin1()), "PNG");
    EXPECT_EQ(back, logo());
    EXPECT_FALSE(QDir(dir.filePath("embutido_arquivos")).exists());
}

TEST(Html, PreviewMenuExportsHtmlAndSpreadsheet) {
    REQUIRE_TOOL("unzip");
    QTemporaryDir dir;
    PreviewDialog preview(test::SalesList(3).prepared());
    QStringList captions;
    for (QAction* a : preview.exportMenu()->actions()) captions << a->text();
    for (const char* c :
         {"Arquivo PDF", "Imagem JPEG", "Imagem PNG", "Página HTML", "Planilha do Excel"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;

    test::ScriptedDialogs dialogs;
    // The handler is registered before the action fires, because the file dialog runs modally
    // inside trigger().
    auto trigger = [&](const QString& caption, const QString& path) {
        dialogs.onModal([&](QDialog& d) { test::chooseFile(d, path); });
        for (QAction* a : preview.exportMenu()->actions())
            if (a->text() == caption) a->trigger();
    };
    trigger("Página HTML", dir.filePath("menu.html"));
    EXPECT_TRUE(HtmlPages(dir.filePath("menu.html"))
                    .lines(0)
                    .contains("3 | 17/03/2024 | Cliente <3> & Cia | 00369 | 4,500 | R$ 3.703,50"));
    trigger("Planilha do Excel", dir.filePath("menu.xlsx"));
    // An xlsx file is a zip archive, and -p prints the one member to standard output. The text is
    // looked for in the sheet's own XML, so it must be stored there, escaped, and not in a shared
    // string table.
    EXPECT_TRUE(
        test::runTool("unzip", {"-p", dir.filePath("menu.xlsx"), "xl/worksheets/sheet1.xml"})
            .contains("Cliente &lt;3&gt; &amp; Cia"));
}

TEST(Html, CharacterPagesAsTheirPrintedLines) {
    PreparedReport r;
    r.name = "Cupom";
    r.textColumns = 48;
    r.fonts.push_back(FontSpec{"Courier New", 12});
    PreparedPage page;
    page.size = QSizeF(48 * CharWidthMm, 3 * CharLineMm);
    // Places a text by character cells: column, line and width are multiplied by the cell size to
    // get the rectangle in millimetres.
    auto text = [&](int column, int line, int width, const QString& t, int align) {
        Item it;
        it.rect = QRectF(column * CharWidthMm, line * CharLineMm, width * CharWidthMm, CharLineMm);
        it.text = t;
        it.align = align;
        page.items.push_back(it);
    };
    text(0, 0, 48, "LOJA <MODELO> & CIA", Qt::AlignHCenter);
    text(0, 2, 10, "Total:", Qt::AlignLeft);
    text(38, 2, 10, "58,08", Qt::AlignRight);
    r.pages.push_back(page);

    QTemporaryDir dir;
    exportHtml(r, dir.filePath("cupom.html"));
    QXmlStreamReader xml(readAll(dir.filePath("cupom.html")));
    QString pre;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"pre")
            pre = xml.readElementText();
    EXPECT_EQ(pre, textLines(r, 0).join('\n'));
    // "Total:" fills columns 0 to 5 and "58,08", right-aligned in columns 38 to 47, starts at 43.
    // That leaves 37 spaces and a line of 48 characters.
    EXPECT_EQ(pre.split('\n').last(), "Total:" + QString(37, ' ') + "58,08");
}
