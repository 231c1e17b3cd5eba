#pragma once
#include "platform/report/Report.h"

// What every report routine does the same way once the report is set up. With the environment
// variable CORVANE_RELATORIOS_PNG set to a folder, both routines also write each report they
// prepare there as PNG pages ("<layout>-<run>.png").
namespace report {

// The title of the reports run while it lives, where their layouts give none: the caption of the
// menu entry the clerk chose ("Vendas Finalizadas por Data"). Runs nest; the GUI thread only.
class RunTitle {
public:
    explicit RunTitle(const QString& title);
    ~RunTitle();
    RunTitle(const RunTitle&) = delete;
    RunTitle& operator=(const RunTitle&) = delete;
    static QString current();

private:
    QString previous_;
};

// Prepares the report (a progress window shows on long work) and shows the modal preview.
// Cancelled in the progress window, nothing is shown.
void showReport(const Report& r);
// Prepares the report and prints it on the default printer without a dialog (character pages
// as raw text); cancelled, nothing is printed.
void printReport(const Report& r, int copies);

}  // namespace report
