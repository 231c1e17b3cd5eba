#include "platform/report/Present.h"

#include <QApplication>

#include "platform/report/Engine.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Progress.h"
#include "platform/ui/Dialogs.h"

namespace report {

void showReport(const Report& r) {
    PreparedReport prepared;
    try {
        prepared = PrepareProgress().run(r);
    } catch (const PrepareCancelled&) {
        return;
    }
    PreviewDialog preview(std::move(prepared), QApplication::activeWindow());
    ui::execModal(preview);
}

void printReport(const Report& r, int copies) {
    PreparedReport prepared;
    try {
        prepared = PrepareProgress().run(r);
    } catch (const PrepareCancelled&) {
        return;
    }
    printDirect(prepared, copies);
}

}  // namespace report
