/*
 * Writes numbers and values as the text the reports print. formatFixed does its work on scaled
 * integers, so no binary fraction enters the rounding, and currencyText adds the currency sign to
 * its result. formatValue picks a formatter by the value's type.
 */
#include "platform/report/Format.h"

#include "platform/db/DataSetFormat.h"
#include "platform/report/RowSource.h"

namespace report {

QString formatFixed(qint64 value, int scale, int decimals, bool thousands) {
    decimals = std::clamp(decimals, 0, 9);
    const bool negative = value < 0;
    // Negating as unsigned also gives the right magnitude for the lowest qint64, which has no
    // positive counterpart.
    unsigned long long u = negative ? 0ull - (unsigned long long)value : (unsigned long long)value;
    // 12345678 from scale 4 to 2 decimals: div is 100, q 123456 and r 78; 156 >= 100 rounds up to
    // 123457.
    if (scale > decimals) {
        unsigned long long div = 1;
        for (int i = decimals; i < scale; ++i) div *= 10;
        unsigned long long q = u / div, r = u % div;
        u = q + (r * 2 >= div ? 1 : 0);
        scale = decimals;
    }
    QString digits = QString::number(u);
    while (scale < decimals) digits += QLatin1Char('0'), ++scale;
    // Ensures a digit before the comma: 5 with two decimals becomes 005, then 0,05.
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    QString intPart = digits.left(digits.size() - decimals);
    QString frac = digits.right(decimals);
    if (thousands)
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char('.'));
    QString out = decimals > 0 ? intPart + QLatin1Char(',') + frac : intPart;
    // Tested after rounding, so a small negative that rounds to zero prints without a sign.
    if (negative && u != 0) out.prepend(QLatin1Char('-'));
    return out;
}

QString currencyText(db::Currency c, int decimals) {
    QString t = formatFixed(c.scaled(), db::Currency::Decimals, decimals, true);
    if (t.startsWith(QLatin1Char('-'))) return QStringLiteral("-R$ ") + t.mid(1);
    return QStringLiteral("R$ ") + t;
}

QString formatValue(const db::Value& v, const QString& format) {
    if (format.isEmpty()) return plainText(v);
    switch (v.type()) {
        case db::Value::Type::Date:
        case db::Value::Type::Time:
        case db::Value::Type::DateTime: return db::formatDateTime(v, format);
        default: return db::formatNumber(v, format);
    }
}

}  // namespace report
