/*
 * Translates print settings into sizes, page measures and the choice between printer and preview.
 * The steps are separate: the caller reads a setting, converts it with printSize and picks the
 * page function that fits.
 */
#include "core/RegrasImpressao.h"

#include <algorithm>

#include "platform/report/Report.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"

namespace core {

PrintSize printSize(const QString& v) {
    if (v == QLatin1String("A4")) return PrintSize::A4;
    if (v == QLatin1String("A5")) return PrintSize::A5;
    if (v == QLatin1String("48")) return PrintSize::Columns48;
    if (v == QLatin1String("40")) return PrintSize::Columns40;
    if (v == QLatin1String("8M")) return PrintSize::Roll80;
    return PrintSize::None;
}

QString printSizeSetting(const QString& section, const QString& key, const QString& missing) {
    sys::IniFile ini(sys::programFile(QStringLiteral("configimp.INI")));
    // `missing` stands in only for an absent key; an unknown value is returned as it is and
    // becomes None in printSize.
    if (!ini.valueExists(section, key)) return missing;
    return ini.readString(section, key);
}

void setPaperA4(report::Report& r) {
    report::PageSetup& p = r.page();
    p.width = 210, p.height = 297, p.landscape = false, p.paperCode = 9;
    p.left = p.top = p.right = p.bottom = 10;
}

void setPaperA5(report::Report& r) {
    report::PageSetup& p = r.page();
    p.width = 216, p.height = 140, p.landscape = true, p.paperCode = 0;
    p.top = 3, p.bottom = 0;
}

void setRollLeftMargin(report::Report& r, double mm) {
    // A negative setting becomes 0. setPaperA4 also writes the left margin, so on one page the
    // later call wins.
    r.page().left = std::max(0.0, mm);
}

bool printsDirectly(bool directSetting, bool fromPrompt, bool textPage) {
    // With the setting on, a text page asked for from the prompt still prints directly.
    return directSetting && (textPage || !fromPrompt);
}

QString periodText(const QString& initial, const QString& final) {
    return QStringLiteral("Período: ") + initial + QStringLiteral(" a ") + final;
}

}  // namespace core
