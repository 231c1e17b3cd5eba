#include "platform/report/Present.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QProgressBar>
#include <utility>

#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Progress.h"
#include "platform/ui/Dialogs.h"

Q_LOGGING_CATEGORY(lcRelatorio, "corvane.relatorios")

namespace report {

namespace {

// The clerk's "Cancelar" while the pages are laid out fails nothing, but the log keeps that the
// report was asked for and given up, and how far it had come.
void registraCancelado(const Report& r, const PrepareProgress& p, const char* efeito) {
    const QString titulo = RunTitle::current();
    qCInfo(lcRelatorio).noquote()
        << "Relatório"
        << (titulo.isEmpty() ? r.name() : QStringLiteral("%1 (%2)").arg(r.name(), titulo))
        << QStringLiteral("cancelado pelo usuário durante a geração das páginas (%1%); %2.")
               .arg(p.bar()->value())
               .arg(QString::fromUtf8(efeito));
}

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

QString& runTitle() {
    static QString t;
    return t;
}

}  // namespace

RunTitle::RunTitle(const QString& title) : previous_(std::exchange(runTitle(), title)) {}
RunTitle::~RunTitle() {
    runTitle() = previous_;
}
QString RunTitle::current() {
    return runTitle();
}

void showReport(const Report& r) {
    PrepareProgress progress;
    PreparedReport prepared;
    try {
        prepared = progress.run(r);
    } catch (const PrepareCancelled&) {
        registraCancelado(r, progress, "nada foi mostrado");  // the clerk's: nothing failed
        return;
    }
    if (prepared.title.trimmed().isEmpty()) prepared.title = RunTitle::current();
    writePngCopy(prepared);
    // The wait goes on, shown, until the preview of the pages is on the screen.
    PreviewDialog preview(std::move(prepared), progress.isVisible() ? progress.parentWidget()
                                                                    : QApplication::activeWindow());
    progress.keepUntilShown(preview);
    ui::execModal(preview);
}

void printReport(const Report& r, int copies) {
    PreparedReport prepared;
    {
        // Gone before printing: the print of the pages has no window of its own.
        PrepareProgress progress;
        try {
            prepared = progress.run(r);
        } catch (const PrepareCancelled&) {
            registraCancelado(r, progress, "nada foi impresso");  // the clerk's: nothing failed
            return;
        }
    }
    if (prepared.title.trimmed().isEmpty()) prepared.title = RunTitle::current();
    writePngCopy(prepared);
    printDirect(prepared, copies);
}

}  // namespace report
