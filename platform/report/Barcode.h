#pragma once
#include <QRectF>
#include <QString>
#include <vector>

#include "platform/report/Layout.h"
#include "platform/report/Prepared.h"

// EAN-13 and EAN-8 barcodes, drawn to whole modules.
namespace report {

// Why `code` cannot be drawn as an EAN (wrong length, not only digits, wrong check digit), in
// Portuguese; empty when it can. Blanks around the code are ignored.
QString eanError(const QString& code, bool ean8Only = false);

// The symbol as modules, '1' a bar and '0' a space, guards included: 95 modules for 13 digits,
// 67 for 8. Throws LayoutError with eanError's message for an invalid code.
QString eanModules(const QString& code, bool ean8Only = false);

// The barcode of `code` in `area` (band coordinates): one box per bar, the guards longer, the
// digits under the bars in `font`. The symbol, with room for EAN-13's leading digit, is centred
// in the area. Digits wider than their bars allow print smaller (a size added to `fonts`) so
// they keep clear of the guards. An empty code gives nothing; an invalid one throws LayoutError.
std::vector<Item> layoutBarcode(const QString& code, const BarcodeSpec& spec, const QRectF& area,
                                quint16 font, std::vector<FontSpec>& fonts, const QString& name);

}  // namespace report
