#include "platform/report/Present.h"

#include <QApplication>
#include <QDir>

#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Progress.h"
#include "platform/ui/Dialogs.h"

namespace report {

namespace {

// CORVANE_RELATORIOS_PNG names a folder: every report prepared for the preview or the printer
// is also written there as PNG pages, "<layout>-<run>.png" (with "_<page>" beyond one page), so
// a run of the program or of the tests can be looked at afterwards.
void writePngCopy(const PreparedReport& r) {
    const QString folder = qEnvironmentVariable("CORVANE_RELATORIOS_PNG");
    if (folder.isEmpty() || r.isEmpty()) return;
    static int run = 0;
    QDir().mkpath(folder);
    exportImages(
        r,
        QDir(folder).filePath(QStringLiteral("%1-%2.png")
                                  .arg(r.name.isEmpty() ? QStringLiteral("relatorio") : r.name)
                                  .arg(++run, 3, 10, QLatin1Char('0'))),
        "PNG");
}

}  // namespace

void showReport(const Report& r) {
    PreparedReport prepared;
    try {
        prepared = PrepareProgress().run(r);
    } catch (const PrepareCancelled&) {
        return;  // the clerk's "Cancelar": nothing failed
    }
    writePngCopy(prepared);
    PreviewDialog preview(std::move(prepared), QApplication::activeWindow());
    ui::execModal(preview);
}

void printReport(const Report& r, int copies) {
    PreparedReport prepared;
    try {
        prepared = PrepareProgress().run(r);
    } catch (const PrepareCancelled&) {
        return;  // the clerk's "Cancelar": nothing failed
    }
    writePngCopy(prepared);
    printDirect(prepared, copies);
}

}  // namespace report
