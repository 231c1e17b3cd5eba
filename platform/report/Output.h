#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/report/Prepared.h"

class QPrinter;

namespace report {

// PDF with the fonts embedded; nothing restricted (printing, changing, copying, annotating).
// A file that cannot be written is a std::runtime_error with a message for the user.
void exportPdf(const PreparedReport& r, const QString& path);

// One image per page ("PNG" or "JPEG"): `path` itself for a single page, otherwise the name
// with "_1", "_2", ... before the extension. Returns the files written.
QStringList exportImages(const PreparedReport& r, const QString& path, const char* format,
                         double dpi = 150, int quality = 95);

// Prints on a configured printer: its page range and copy count are honoured (copies are
// printed one after the other when the printer cannot make them itself).
void print(const PreparedReport& r, QPrinter& printer);

// Straight to the default printer without a dialog.
void printDirect(const PreparedReport& r, int copies);

// Where direct printing goes: by default the system's default printer. Tests point it at a
// PDF file. Returns the previous setup.
using PrinterSetup = std::function<void(QPrinter&)>;
PrinterSetup setDirectPrinterSetup(PrinterSetup setup);

}  // namespace report
