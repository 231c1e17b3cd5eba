#include "platform/report/Format.h"

#include <QRegularExpression>

#include "platform/report/RowSource.h"

namespace report {

QString formatFixed(qint64 value, int scale, int decimals, bool thousands) {
    decimals = std::clamp(decimals, 0, 9);
    const bool negative = value < 0;
    unsigned long long u = negative ? 0ull - (unsigned long long)value : (unsigned long long)value;
    if (scale > decimals) {
        unsigned long long div = 1;
        for (int i = decimals; i < scale; ++i) div *= 10;
        unsigned long long q = u / div, r = u % div;
        u = q + (r * 2 >= div ? 1 : 0);
        scale = decimals;
    }
    QString digits = QString::number(u);
    while (scale < decimals) digits += QLatin1Char('0'), ++scale;
    if (digits.size() <= decimals) digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    QString intPart = digits.left(digits.size() - decimals);
    QString frac = digits.right(decimals);
    if (thousands)
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char('.'));
    QString out = decimals > 0 ? intPart + QLatin1Char(',') + frac : intPart;
    if (negative && u != 0) out.prepend(QLatin1Char('-'));
    return out;
}

QString currencyText(db::Currency c, int decimals) {
    QString t = formatFixed(c.scaled(), db::Currency::Decimals, decimals, true);
    if (t.startsWith(QLatin1Char('-'))) return QStringLiteral("-R$ ") + t.mid(1);
    return QStringLiteral("R$ ") + t;
}

static qint64 scaledOf(const db::Value& v) {
    if (v.type() == db::Value::Type::Double) return qRound64(v.toDouble() * 10000);
    return v.toCurrency().scaled();
}

static QString formatDate(const db::Value& v, const QString& f) {
    if (v.isNull()) return QString();
    // Delphi-style codes: mm is the month unless it follows hours; nn is minutes.
    QString q;
    bool afterHour = false;
    for (int i = 0; i < f.size();) {
        QChar c = f[i];
        int n = 1;
        while (i + n < f.size() && f[i + n] == c) ++n;
        QString run(n, c);
        if (c == QLatin1Char('m')) run = afterHour ? run : QString(n, QLatin1Char('M'));
        else if (c == QLatin1Char('n')) run = QString(n, QLatin1Char('m'));
        else if (c == QLatin1Char('h')) run = QString(n, QLatin1Char('H'));
        if (c.isLetter()) afterHour = c == QLatin1Char('h');
        q += run;
        i += n;
    }
    if (v.type() == db::Value::Type::Date) return v.toDate().toString(q);
    if (v.type() == db::Value::Type::Time) return v.toTime().toString(q);
    return v.toDateTime().toString(q);
}

QString formatValue(const db::Value& v, const QString& format) {
    if (format.isEmpty()) return plainText(v);
    if (!format.startsWith(QLatin1Char('%'))) return formatDate(v, format);
    if (v.isNull()) return QString();
    static const QRegularExpression re(QStringLiteral("^%(\\d*)(?:\\.(\\d+))?([mnfdgMNFDG])$"));
    auto m = re.match(format);
    if (!m.hasMatch()) return plainText(v);
    const int decimals = m.captured(2).isEmpty() ? 2 : m.captured(2).toInt();
    switch (m.captured(3).at(0).toLower().unicode()) {
    case 'm':
        return currencyText(db::Currency::fromScaled(scaledOf(v)), decimals);
    case 'n':
        return formatFixed(scaledOf(v), 4, decimals, true);
    case 'f':
        return formatFixed(scaledOf(v), 4, decimals, false);
    case 'd':
        return QString::number(v.toInt());
    default:
        return plainText(v);
    }
}

}  // namespace report
