#pragma once
#include <QString>

#include "platform/db/Currency.h"
#include "platform/db/Value.h"

namespace report {

// `value` holds `scale` decimals; shown with `decimals` (rounded half away from zero), a decimal
// comma and, when asked, the thousands dot: formatFixed(12345678, 4, 2, true) = "1.234,57".
QString formatFixed(qint64 value, int scale, int decimals, bool thousands);

// "R$ 1.234,56" (negative: "-R$ 1.234,56"), the Brazilian currency form of the reports.
QString currencyText(db::Currency c, int decimals = 2);

// A value under a memo's display format: "%2.2m" currency, "%2.2n" number with thousands,
// "%2.2f" fixed, "%d" integer, "dd/mm/yyyy hh:nn" dates. An empty format gives plain text.
QString formatValue(const db::Value& v, const QString& format);

}  // namespace report
