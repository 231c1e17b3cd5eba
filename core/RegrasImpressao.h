#pragma once
#include <QString>

namespace report {
class Report;
}

// The program's print settings: the size codes of configimp.INI, the paper each size means,
// direct printing and the period line of report headings.
namespace core {

enum class PrintSize { None, A4, A5, Columns48, Columns40, Roll80 };

// "A4", "A5", "48", "40" and "8M", compared exactly (upper and lower case included); any other
// value is None: the document prints nothing.
PrintSize printSize(const QString& value);
// The value of `key` in `section` of configimp.INI in the program's folder, read afresh;
// `missing` when the key is not there.
QString printSizeSetting(const QString& section, const QString& key, const QString& missing);

// A4 portrait, margins 10 mm.
void setPaperA4(report::Report& r);
// 216 x 140 mm landscape, top margin 3 mm, bottom 0; left and right stay as designed.
void setPaperA5(report::Report& r);
// 80 mm rolls take their left margin from the printer-margin setting at each print.
void setRollLeftMargin(report::Report& r, double mm);

// Receipts go straight to the printer when the workstation's setting is on, except graphic
// pages asked for from the print prompt (`fromPrompt`), which open the preview.
bool printsDirectly(bool directSetting, bool fromPrompt, bool textPage);

// "Período: " + initial + " a " + final, the texts as typed.
QString periodText(const QString& initial, const QString& final);

}  // namespace core
