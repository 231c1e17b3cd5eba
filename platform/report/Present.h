#pragma once
#include "platform/report/Report.h"

// What every report routine does the same way once the report is set up. With the environment
// variable CORVANE_RELATORIOS_PNG set to a folder, both routines also write each report they
// prepare there as PNG pages ("<layout>-<run>.png").
namespace report {

// Prepares the report (a progress window shows on long work) and shows the modal preview.
// Cancelled in the progress window, nothing is shown.
void showReport(const Report& r);
// Prepares the report and prints it on the default printer without a dialog (character pages
// as raw text); cancelled, nothing is printed.
void printReport(const Report& r, int copies);

}  // namespace report
