#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/report/Prepared.h"

// Character pages (48 or 40 columns) as what a text-mode printer prints: plain lines.
namespace report {

// The lines of page `page` (all pages, one after the other, when -1): every object at its column
// and line, cut at its width, blanks at the end of a line removed, accents taken off the
// letters. Horizontal lines print as "-". As many lines as the page is long.
QStringList textLines(const PreparedReport& r, int page = -1);

// The lines as bytes for the printer: plain ASCII (a character with no plain letter becomes
// "?", as a text-mode printer's code page is not known), each line ended by CR LF.
QByteArray textBytes(const PreparedReport& r);

// Saves the printer's bytes to a file; a file that cannot be written is a std::runtime_error.
void exportText(const PreparedReport& r, const QString& path);

// Sends the text raw to the print queue `printer` (the default queue when empty), `copies`
// times one after the other. Throws std::runtime_error with the printing system's message.
void printText(const PreparedReport& r, const QString& printer, int copies);

// Where raw text goes: by default `lp -o raw`. Tests catch the bytes. Returns the previous one.
using TextPrinter =
    std::function<void(const QString& printer, const QString& title, const QByteArray& data)>;
TextPrinter setTextPrinter(TextPrinter printer);

}  // namespace report
