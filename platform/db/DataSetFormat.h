#pragma once
#include <QString>

#include "platform/db/Value.h"

namespace db {

struct FieldDef;

// The text a grid shows for a field's value: its display format, else money when the field is
// shown as currency, else the plain Brazilian form of its type. Null shows as nothing.
QString formatValue(const Value& v, const FieldDef& f);

// Number display formats, Brazilian separators and "R$":
//   "%2.2m" money, "%2.2n" grouped number, "%2.2f" fixed, "%d";
//   "#,##0.00", "#0.000", "#0.00%", "\"R$ \",###,##0.00" (quoted text literal; ';' sections
//   for negative and zero values).
QString formatNumber(const Value& v, const QString& format);
// Date and time display formats: "dd/mm/yyyy", "dd/mm/yy", "hh:nn", "dd/mm/yyyy hh:nn:ss".
QString formatDateTime(const Value& v, const QString& format);

}  // namespace db
