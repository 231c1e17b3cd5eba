/*
 * Checks what leaves the report engine: PDF files, printed copies, page images, saved reports and
 * the preview window. Listing prepares a client list of a chosen length, and the tests send it out
 * and inspect the result with Poppler's command line tools or Qt's own readers. Modal dialogs are
 * answered by handlers given to ScriptedDialogs, which must be registered before the call that
 * opens the dialog, because that call blocks until the dialog closes. Page counts carry most
 * checks: 70 rows make two pages and 150 make three.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "core/RegrasImpressao.h"
#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/report/Present.h"
#include "platform/report/PreviewDialog.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/CapturaTela.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

using namespace report;

namespace {

// The tool's output is decoded as UTF-8, so accented text can be compared with the literals in the
// tests.
QString run(const QString& program, const QStringList& args) {
    return QString::fromUtf8(test::runTool(program, args));
}

// Takes the number after "Pages:", which is six characters long. Without such a line the result is
// -1, which no test expects, so a missing count cannot pass for a real one.
int pdfPages(const QString& path) {
    for (const QString& line : run("pdfinfo", {path}).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// The report is bound to the addresses of the members, so a Listing must live until prepare() has
// returned. The tests often use a temporary one and keep only the prepared pages.
struct Listing {
    MemoryRowSource header = test::headerRows({"Loja Modelo Ltda", "Rua das Acácias, 100"});
    MemoryRowSource rows{{"CODIGO", "NOME", "VALOR"}};
    Report report = Report::fromFile(test::layoutPath("ListaSimples"));
    explicit Listing(int n) {
        for (int i = 1; i <= n; ++i)
            rows.append({i, QString("Cliente número %1").arg(i), db::Currency::fromUnits(i)});
        report.bind("frxDBDataset2", &header);
        report.bind("frxDBLista", &rows);
        report.setText("lbDatas", core::periodText("01/03/2024", "31/03/2024"));
    }
    PreparedReport prepared() { return prepare(report); }
};

// Types the file name into the file dialog and confirms it, as a user would.
void chooseFile(QDialog& d, const QString& path) {
    // The cast to a reference throws if some other dialog opened, so a wrong dialog cannot pass
    // unnoticed.
    auto& files = dynamic_cast<QFileDialog&>(d);
    // The folder is set first and the edit then gets the bare name. The edit is found by its
    // object name in Qt's own file dialog, so this does not work with a native one.
    files.setDirectory(QFileInfo(path).path());
    files.findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(path).fileName());
    d.accept();
}

}  // namespace

TEST(Pdf, TextReadsBackWithFontsEmbedded) {
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdffonts");
    REQUIRE_TOOL("pdfinfo");
    QTemporaryDir dir;
    const QString path = dir.filePath("lista.pdf");
    PreparedReport r = Listing(70).prepared();
    ASSERT_EQ(r.pageCount(), 2);
    exportPdf(r, path);

    EXPECT_EQ(pdfPages(path), 2);
    // -layout keeps texts of one line together, and "-" sends the result to standard output
    // instead of a file.
    const QString text = run("pdftotext", {"-layout", path, "-"});
    for (const char* expected : {"Loja Modelo Ltda", "Rua das Acácias, 100", "Relatório de Teste",
                                 "Período: 01/03/2024 a 31/03/2024", "Cliente número 70",
                                 "R$ 70,00", "Página: 1 de 2", "Página: 2 de 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    // Every font is embedded, and the layout's Tahoma is the real one, not a stand-in.
    const QStringList fonts = run("pdffonts", {path}).split('\n').mid(2);
    // Without this an empty font table would skip the loop and its checks.
    ASSERT_FALSE(fonts.join("").trimmed().isEmpty());
    bool tahoma = false;
    for (const QString& f : fonts) {
        if (f.trimmed().isEmpty()) continue;
        EXPECT_TRUE(f.contains(" yes ")) << f.toStdString();
        // An embedded subset has a prefix before the font name, so the name is searched for within
        // the line.
        tahoma |= f.contains("Tahoma");
    }
    EXPECT_TRUE(tahoma);
    // The folders do not exist, and the export must throw instead of returning as if it had
    // written.
    EXPECT_THROW(exportPdf(r, dir.filePath("nao/existe/lista.pdf")), std::runtime_error);
}

TEST(Printing, PrintsCopiesToAPrinterAndDirectly) {
    REQUIRE_TOOL("pdfinfo");
    QTemporaryDir dir;
    PreparedReport r = Listing(70).prepared();

    // Printing into a PDF file makes the result countable without a real printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("copias.pdf"));
    printer.setCopyCount(3);
    print(r, printer);
    // Two pages times three copies: the copies are written out as pages of the file.
    EXPECT_EQ(pdfPages(dir.filePath("copias.pdf")), 6);

    // Points direct printing at a file. The hook captures the local folder by reference, so the
    // previous one is put back before the test ends.
    PrinterSetup old = setDirectPrinterSetup([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("direto.pdf"));
    });
    printDirect(r, 2);
    setDirectPrinterSetup(old);
    // Two pages times two copies.
    EXPECT_EQ(pdfPages(dir.filePath("direto.pdf")), 4);
}

TEST(Images, OnePictureFilePerPage) {
    QTemporaryDir dir;
    PreparedReport r = Listing(70).prepared();
    QStringList files = exportImages(r, dir.filePath("lista.png"), "PNG", 50);
    // With more than one page, a number counted from 1 goes between the base name and the
    // extension. The single-page report below keeps the name it was given.
    ASSERT_EQ(files, (QStringList{dir.filePath("lista_1.png"), dir.filePath("lista_2.png")}));
    QImage page = QImage(files[0]);
    // At 50 dots per inch, 210 mm are 413.4 dots and 297 mm are 584.6, so the picture is 413 by
    // 585.
    EXPECT_EQ(page.size(), QSize(qRound(210 * 50 / 25.4), qRound(297 * 50 / 25.4)));
    PreparedReport one = Listing(2).prepared();
    EXPECT_EQ(exportImages(one, dir.filePath("um.jpg"), "JPEG"),
              QStringList{dir.filePath("um.jpg")});
    EXPECT_EQ(QImageReader(dir.filePath("um.jpg")).format(), "jpeg");
}

TEST(PreparedFile, SavesAndOpensTheSamePages) {
    PreparedReport r = Listing(70).prepared();
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    r.save(buf);
    // Saving leaves the position at the end, so loading without going back would find nothing to
    // read.
    buf.seek(0);
    PreparedReport back = PreparedReport::load(buf);
    ASSERT_EQ(back.pageCount(), 2);
    EXPECT_EQ(back.pageText(1), r.pageText(1));
    EXPECT_EQ(back.pages[0].items.size(), r.pages[0].items.size());
    EXPECT_EQ(back.fonts, r.fonts);

    QBuffer bad;
    // The contents are set before opening, because QBuffer ignores setData while it is open.
    bad.setData("not a report");
    bad.open(QIODevice::ReadOnly);
    EXPECT_THROW(PreparedReport::load(bad), LayoutError);
}

TEST(Preview, NavigatesZoomsFindsAndExports) {
    REQUIRE_TOOL("pdfinfo");
    QTemporaryDir dir;
    PreviewDialog preview(Listing(150).prepared());
    EXPECT_EQ(preview.currentPage(), 0);
    preview.setPage(5);
    // Page numbers count from 0, so a request past the end stops at index 2.
    EXPECT_EQ(preview.currentPage(), 2);  // three pages
    preview.setZoom(2);
    EXPECT_DOUBLE_EQ(preview.zoom(), 2);

    test::ScriptedDialogs dialogs;
    // The preview stands on the last page when the search starts, so the search has to reach the
    // pages before it as well.
    EXPECT_TRUE(preview.find("Cliente número 60"));
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_FALSE(preview.find("não existe"));
    // A failed search tells the user in a message, which the scripted dialogs catch.
    EXPECT_EQ(dialogs.lastText(), "O texto \"não existe\" não foi encontrado.");

    // Export through the menu: the file dialog comes through the dialog seam.
    const QString pdf = dir.filePath("exportado.pdf");
    dialogs.onModal([&](QDialog& d) { chooseFile(d, pdf); });
    QList<QAction*> actions = preview.exportMenu()->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Arquivo PDF");
    actions[0]->trigger();
    EXPECT_EQ(pdfPages(pdf), 3);

    // Save, then open the prepared report in a fresh preview.
    const QString saved = dir.filePath("lista.crp");
    dialogs.onModal([&](QDialog& d) { chooseFile(d, saved); });
    preview.save();
    // Starts without pages, so the three counted after open() can only come from the file.
    PreviewDialog other{PreparedReport{}};
    dialogs.onModal([&](QDialog& d) { chooseFile(d, saved); });
    other.open();
    EXPECT_EQ(other.report().pageCount(), 3);

    // Print through the print dialog, two copies.
    dialogs.onModal([&](QDialog& d) {
        // A failed assertion leaves only the handler, not the test.
        ASSERT_TRUE(dynamic_cast<QPrintDialog*>(&d));
        // These are the object names inside Qt's own print dialog. Giving a file name makes it
        // print to a PDF file.
        d.findChild<QLineEdit*>("filename")->setText(dir.filePath("impresso.pdf"));
        d.findChild<QSpinBox*>("copies")->setValue(2);
        d.accept();
    });
    preview.print();
    // Three pages times the two copies chosen in the dialog.
    EXPECT_EQ(pdfPages(dir.filePath("impresso.pdf")), 6);
    dialogs.onModal([](QDialog& d) { d.reject(); });
    preview.print();  // cancelled: nothing happens
}

// A keyboard clerk pages, prints and exports: PageDown goes through a page taller than the
// window and then on, End and Home to the last and first page, Ctrl+P prints, and Tab reaches
// every button, pressed with Space.
TEST(Preview, PagedPrintedAndExportedByKeyboardOnly) {
    test::ScriptedDialogs dialogs;
    PreviewDialog preview(Listing(150).prepared());
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    // The page view has the focus when the window opens. It is kept to tell below when Tab has
    // gone all the way round.
    QWidget* pagina = QApplication::focusWidget();
    ASSERT_TRUE(pagina);
    // Sends the key to whatever widget has the focus at that moment, as a real keyboard would, so
    // a lost focus makes the test fail.
    const auto tecla = [&preview](QKeyCombination k) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco) << "no focus before " << QKeySequence(k).toString().toStdString();
        QTest::keyClick(foco, k.key(), k.keyboardModifiers());
    };
    preview.setZoom(2);  // taller than the window
    tecla(Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 0);  // scrolled within it
    // The bound ends the loop if PageDown never leaves the first page. The next check then fails
    // instead of the test hanging.
    for (int i = 0; i < 20 && preview.currentPage() == 0; ++i) tecla(Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 1);
    // End and Home show their page from its top, however far the page before was scrolled.
    QScrollBar* v = preview.findChild<QScrollArea*>()->verticalScrollBar();
    tecla(Qt::Key_PageDown);
    // Makes sure the page is scrolled down first. Otherwise the check after End would hold even if
    // the scroll position were never reset.
    ASSERT_GT(v->value(), v->minimum());
    tecla(Qt::Key_End);
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_EQ(v->value(), v->minimum());
    tecla(Qt::Key_PageDown);
    ASSERT_GT(v->value(), v->minimum());
    tecla(Qt::Key_Home);
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(v->value(), v->minimum());
    test::fotografa(preview, QStringLiteral("previa-home"));

    dialogs.onModal([](QDialog& d) { d.reject(); });
    tecla(Qt::CTRL | Qt::Key_P);
    ASSERT_EQ(dialogs.modalClasses.size(), 1u);
    EXPECT_EQ(dialogs.modalClasses.back(), QStringLiteral("QPrintDialog"));
    preview.activateWindow();  // as the window manager gives it back
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));

    // Tab from the page reaches "Imprimir", "Abrir", "Salvar" and "Fechar"; Space presses them.
    QStringList alcancados;
    // Collects the caption of each button Tab stops at until the focus is back on the page. The
    // bound covers a focus that never returns.
    for (int i = 0; i < 30; ++i) {
        tecla(Qt::Key_Tab);
        if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
            alcancados << b->text();
        if (QApplication::focusWidget() == pagina) break;
    }
    // Qt's Tab skips disabled buttons, so "Próxima" and "Última" must be enabled here, where the
    // preview is back on the first of three pages.
    for (const char* b : {"Imprimir", "Abrir", "Salvar", "Próxima", "Última", "Fechar"})
        EXPECT_TRUE(alcancados.contains(QString::fromUtf8(b))) << b;
    const auto noImprimir = [] {
        auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        return b && b->text() == QStringLiteral("Imprimir");
    };
    // Stops as soon as "Imprimir" has the focus, so Space presses that button and no other.
    for (int i = 0; i < 30 && !noImprimir(); ++i) tecla(Qt::Key_Tab);
    ASSERT_TRUE(noImprimir());
    dialogs.onModal([](QDialog& d) { d.reject(); });
    tecla(Qt::Key_Space);
    // One dialog came from Ctrl+P and the second from Space.
    EXPECT_EQ(dialogs.modalClasses.size(), 2u);
}

TEST(Preview, ShowReportOpensTheModalPreview) {
    test::ScriptedDialogs dialogs;
    Listing l(3);
    // Stays at -1 if the handler never runs, so a preview that does not open fails the check
    // below.
    int pages = -1;
    dialogs.onModal(
        [&](QDialog& d) { pages = dynamic_cast<PreviewDialog&>(d).report().pageCount(); });
    showReport(l.report);
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(dialogs.modalClasses.size(), 1u);
    EXPECT_EQ(dialogs.modalClasses[0], "report::PreviewDialog");
}

// The export's chooser, from a report run under a menu entry's caption: Portuguese throughout
// (the folder's type, dates as dd/mm/yyyy, Qt's own labels), and the proposed file, like the
// PDF's title, is named after the caption, never after the layout.
TEST(Preview, ExportChooserSpeaksPortugueseAndNamesTheFileAfterTheReport) {
    REQUIRE_TOOL("pdfinfo");
    QTemporaryDir dir;
    // The only entry in the folder, so row 0 of the chooser's list must be this one.
    QDir(dir.path()).mkdir("Relatórios");
    test::ScriptedDialogs dialogs;
    Listing l(3);
    // showReport takes no title. The caption reaches the preview through this object, which stays
    // alive during the whole call.
    const RunTitle titulo(QStringLiteral("Vendas Finalizadas por Data"));
    const QString pdf = dir.filePath("Vendas Finalizadas por Data.pdf");
    // The handlers are used in the order they are registered: this one gets the preview and
    // triggers the export, and the next gets the file dialog that opens while this one is still
    // running.
    dialogs.onModal([&](QDialog& d) {
        auto& preview = dynamic_cast<PreviewDialog&>(d);
        preview.exportMenu()->actions()[0]->trigger();
    });
    dialogs.onModal([&](QDialog& d) {
        auto& files = dynamic_cast<QFileDialog&>(d);
        EXPECT_EQ(files.windowTitle(), QStringLiteral("Salvar como"));
        EXPECT_EQ(files.findChild<QLineEdit*>("fileNameEdit")->text(),
                  QStringLiteral("Vendas Finalizadas por Data.pdf"));
        const QString rotulo = files.findChild<QLabel*>("fileNameLabel")->text();
        // "File" in the label would mean that Qt's own text was left in English.
        EXPECT_FALSE(rotulo.contains(QStringLiteral("File"))) << rotulo.toStdString();
        files.setDirectory(dir.path());
        auto* lista = files.findChild<QTreeView*>("treeView");
        ASSERT_TRUE(lista);
        QAbstractItemModel* m = lista->model();
        const QModelIndex raiz = lista->rootIndex();
        // Qt's file system model reads the folder in the background, so the row appears only after
        // a while. The wait gives up after five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m->rowCount(raiz) > 0; }, 5000));
        const QModelIndex pasta = m->index(0, 0, raiz);
        EXPECT_EQ(m->data(pasta).toString(), QStringLiteral("Relatórios"));
        // The model's columns are name, size, type and date of change, so 2 is the type and 3 the
        // date.
        EXPECT_EQ(m->data(pasta.siblingAtColumn(2)).toString(), QStringLiteral("Pasta"));
        // The first ten characters are the day, without the time that follows. The folder was made
        // during this test, so it carries today's date.
        EXPECT_EQ(m->data(pasta.siblingAtColumn(3)).toString().left(10),
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        test::fotografa(d, QStringLiteral("exportar-salvar-como"));
        chooseFile(d, pdf);
    });
    showReport(l.report);
    ASSERT_TRUE(QFile::exists(pdf));
    // The caption must be inside the document as well, as pdfinfo prints the title stored there.
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QStringLiteral("Vendas Finalizadas por Data")));
}
