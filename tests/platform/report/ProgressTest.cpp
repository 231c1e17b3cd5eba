#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "platform/report/Progress.h"
#include "platform/report/Road.h"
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
    o.cancelled = [&] { return seen.size() == 2; };
    EXPECT_THROW(prepare(l.report, o), PrepareCancelled);
    EXPECT_EQ(seen, (std::vector<int>{256, 512}));
    EXPECT_EQ(l.rows.currentRow(), 17);

    o.cancelled = [] { return false; };
    seen.clear();
    EXPECT_GT(prepare(l.report, o).pageCount(), 1);
    EXPECT_EQ(seen.back(), 2000);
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

    // Run again without cancelling: the whole report.
    EXPECT_EQ(window.run(l.report).pageCount(), prepare(l.report).pageCount());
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
    showReport(l.report);
    EXPECT_TRUE(dialogs.modalClasses.empty());
}
