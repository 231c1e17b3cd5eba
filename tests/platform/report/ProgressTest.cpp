/*
 * Runs report preparation with progress and cancel callbacks, first directly through prepare and
 * then behind the wait window and showReport. The layout loop calls progress and then asks whether
 * to stop; a yes leaves through PrepareCancelled, with the row sources back on the row they had
 * before. The window tests queue a zero-delay timer before the blocking call, so the click or the
 * close arrives from inside the preparation.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/RegrasImpressao.h"
#include "platform/report/Present.h"
#include "platform/report/Progress.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/ScriptedDialogs.h"

using namespace report;

namespace {

// A list of `n` rows, each with two detail rows.
struct Long {
    MemoryRowSource header = test::headerRows({"Loja Modelo Ltda"});
    MemoryRowSource rows{{"CODIGO", "NOME", "VALOR"}};
    Report report = Report::fromFile(test::layoutPath("ListaSimples"));
    explicit Long(int n) {
        for (int i = 1; i <= n; ++i)
            rows.append({i, QString("Cliente %1").arg(i), db::Currency::fromUnits(i)});
        // bind gets the addresses of members of this same object, so a Long has to stay where it
        // was built while its report is in use.
        report.bind("frxDBDataset2", &header);
        report.bind("frxDBLista", &rows);
    }
};

}  // namespace

TEST(Progress, CancelStopsThePreparationAndPutsTheRowsBack) {
    Long l(2000);
    l.rows.setCurrentRow(17);
    PrepareOptions o;
    std::vector<int> seen;
    o.progress = [&](int done, int total) {
        EXPECT_EQ(total, 2000);
        seen.push_back(done);
    };
    // True from the second progress call on, so the reports at 256 and 512 are the only ones and
    // the other 1488 rows are not laid out.
    o.cancelled = [&] { return seen.size() == 2; };
    EXPECT_THROW(prepare(l.report, o), PrepareCancelled);
    EXPECT_EQ(seen, (std::vector<int>{256, 512}));
    EXPECT_EQ(l.rows.currentRow(), 17);

    // Only the cancel test changes; the progress callback above stays in o and fills seen again.
    o.cancelled = [] { return false; };
    seen.clear();
    EXPECT_GT(prepare(l.report, o).pageCount(), 1);
    // 2000 is not a multiple of 256 (7 * 256 = 1792), so the end has to be reported on its own.
    EXPECT_EQ(seen.back(), 2000);

    // One master row with many detail rows: the details count too.
    QTemporaryDir dir;
    QFile f(dir.filePath("d.xml"));
    f.open(QIODevice::WriteOnly);
    f.write(R"(<report name="Detalhes"><page size="A4"/>
      <band type="masterData" name="Mestre" dataset="m" height="5">
        <memo name="mMestre" x="0" y="0" w="50" h="5">[m."ID"]</memo></band>
      <band type="detailData" name="Detalhe" dataset="d" link="ID=ID" height="5">
        <memo name="mDetalhe" x="0" y="0" w="50" h="5">[d."ITEM"]</memo></band></report>)");
    f.close();
    MemoryRowSource m({"ID"}), d({"ID", "ITEM"});
    m.append({1});
    // Every detail carries ID 1, so the link ID=ID puts all 1000 under the single master row.
    for (int i = 0; i < 1000; ++i) d.append({1, i});
    d.setCurrentRow(3);
    Report detail = Report::fromFile(f.fileName());
    detail.bind("m", &m);
    detail.bind("d", &d);
    int calls = 0;
    o.progress = [&](int done, int total) {
        // The total counts master rows: while the details of the first one run, the position stays
        // at 0 of 1.
        EXPECT_EQ(std::make_pair(done, total), std::make_pair(0, 1));
        ++calls;
    };
    o.cancelled = [&] { return calls == 3; };
    EXPECT_THROW(prepare(detail, o), PrepareCancelled);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(d.currentRow(), 3);
}

TEST(Progress, WaitWindowShowsProgressAndCancels) {
    Long l(3000);
    PrepareProgress window(0);
    EXPECT_EQ(window.windowTitle(), "Aguarde......");
    EXPECT_EQ(window.label()->text(), "Aguarde gerando relatório...........");
    EXPECT_EQ(window.cancelButton()->text(), "Cancelar");

    // The user clicks "Cancelar" while the rows are laid out.
    bool shown = false;
    int value = -1;
    // Fires only when run() lets events through. A value strictly between 0 and 100 therefore
    // shows that the bar had already moved when the click came.
    QTimer::singleShot(0, &window, [&] {
        shown = window.isVisible();
        value = window.bar()->value();
        window.cancelButton()->click();
    });
    EXPECT_THROW(window.run(l.report), PrepareCancelled);
    EXPECT_TRUE(shown);
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 100);
    EXPECT_FALSE(window.isVisible());

    // Run again without cancelling: the whole report. The window stays until the next one
    // (the preview) shows.
    EXPECT_EQ(window.run(l.report).pageCount(), prepare(l.report).pageCount());
    EXPECT_TRUE(window.isVisible());
    QDialog proxima;
    // Has to come before show(), since it is the showing of proxima that hides the wait window.
    window.keepUntilShown(proxima);
    proxima.show();
    EXPECT_FALSE(window.isVisible());
}

TEST(Progress, CancelledReportShowsNoPreview) {
    Long l(3000);
    test::ScriptedDialogs dialogs;
    // The wait window is not up yet; closing it (Esc) cancels all the same.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PrepareProgress*>(w)) p->reject();
    });
    // Returns normally: a PrepareCancelled escaping from here would fail the test.
    showReport(l.report);
    EXPECT_TRUE(dialogs.modalClasses.empty());
}
