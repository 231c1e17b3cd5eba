/*
 * Turns field values into the text a grid shows, with Brazilian separators. formatValue() picks
 * the route: the field's display format, then money, then a plain form for the type. Number
 * formats are either a "%" specifier or a pattern with sections, and both take their rounded
 * digits from digitsOf(), so sign and separators are added to text rather than computed again.
 * Date formats are translated to Qt's tokens and left to QDateTime. The functions keep no state
 * between calls.
 */
#include "platform/db/DataSetFormat.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/db/DataSet.h"

namespace db {

namespace {

const QString kCurrencySymbol = QStringLiteral("R$ ");

// The types digitsOf() is meant for; formatValue() sends other types past the number formats even
// when the field has one.
bool isNumber(const Value& v) {
    auto t = v.type();
    return t == Value::Type::Int || t == Value::Type::Currency || t == Value::Type::Double;
}

// The sign is kept apart from the digits, so callers can group the whole part and put a currency
// symbol between the sign and the number.
struct Digits {
    bool negative = false;
    QString whole;  // digits before the decimal comma, at least "0"
    QString frac;   // exactly `decimals` digits
};

// |v| rounded half away from zero to `decimals` places, as text digits.
Digits digitsOf(const Value& v, int decimals) {
    Digits d;
    QString text;
    // A double skips Currency when more than four decimals are asked for or when it reaches 1e14.
    // Everything else goes through Currency.
    if (v.type() == Value::Type::Double && (decimals > 4 || std::abs(*v.get<double>()) >= 1e14)) {
        text = QString::number(*v.get<double>(), 'f', decimals);
    } else {
        Currency c = v.toCurrency();
        if (decimals <= 4) {
            text = c.toString(decimals);
        } else {
            // Places beyond the fourth are filled with zeros: 1,2345 at six decimals becomes
            // 1,234500.
            text = c.toString(4) + QString(decimals - 4, QLatin1Char('0'));
        }
    }
    // QString::number() writes a point, so both routes are brought to a comma before the split
    // below.
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    if (text.startsWith(QLatin1Char('-'))) {
        d.negative = true;
        text.remove(0, 1);
    }
    int comma = text.indexOf(QLatin1Char(','));
    d.whole = comma < 0 ? text : text.left(comma);
    d.frac = comma < 0 ? QString() : text.mid(comma + 1);
    if (d.whole.isEmpty()) d.whole = QStringLiteral("0");
    // The test runs on the rounded digits, not on the value: -0.001 at two decimals leaves no
    // digit from 1 to 9 and so loses its sign.
    if (d.negative && !d.whole.contains(QRegularExpression(QStringLiteral("[1-9]"))) &&
        !d.frac.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        d.negative = false;  // "-0,00" shows as "0,00"
    return d;
}

// A point goes in wherever the digits still to come are a multiple of three. For "1234567" that is
// before index 1 and index 4, giving "1.234.567". Expects bare digits without a sign; empty text
// stays empty.
QString grouped(const QString& whole) {
    QString out;
    const int n = int(whole.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char('.');
        out += whole[i];
    }
    return out;
}

// The "%w.pX" specifiers that forms use for money and numbers: width, decimals, and the kind
// (m money and n number, both with thousands; f fixed; d whole).
QString formatSpecifier(const Value& v, const QRegularExpressionMatch& m) {
    // Decimals default to 2 and are capped at 18. As an example, -1234.5 with "%.2m" gives whole
    // "1234" and frac "50", grouped to "1.234,50", then "R$ " and last the minus: "-R$ 1.234,50".
    const QChar kind = m.captured(3).at(0).toLower();
    const int decimals = m.captured(2).isEmpty() ? 2 : std::min(m.captured(2).toInt(), 18);
    // "d" rounds to a whole number and ignores any decimals written in the specifier.
    if (kind == QLatin1Char('d')) {
        Digits d = digitsOf(v, 0);
        return (d.negative ? QStringLiteral("-") : QString()) + d.whole;
    }
    Digits d = digitsOf(v, decimals);
    QString body = kind == QLatin1Char('f') ? d.whole : grouped(d.whole);
    if (decimals > 0) body += QLatin1Char(',') + d.frac;
    if (kind == QLatin1Char('m')) body = kCurrencySymbol + body;
    return (d.negative ? QStringLiteral("-") : QString()) + body;
}

// Splits at semicolons outside quotes. The quote marks stay in the pieces, because formatPattern()
// needs them to tell literal text from placeholders. The list has at least one entry, so the
// caller can read the first without a check.
QStringList sections(const QString& format) {
    QStringList out{QString()};
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << QString();
            continue;
        }
        out.last() += c;
    }
    return out;
}

// Reads the pattern once to collect the literals and count the placeholders, then fits the digits
// to those counts. "0" forces a digit and "#" allows one. With withSign false the minus is
// dropped, for a section that shows negatives in its own way.
QString formatPattern(const Value& v, const QString& pattern, bool withSign) {
    QString prefix, suffix;
    int minWhole = 0, minDec = 0, maxDec = 0;
    bool point = false, thousands = false, anyPlaceholder = false;
    QChar quote;
    for (QChar c : pattern) {
        QString* lit = anyPlaceholder ? &suffix : &prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                *lit += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            anyPlaceholder = true;
            // Literals after a placeholder are held as suffix until another placeholder proves
            // they were in the middle. In "#0.00%" no placeholder follows the percent sign, so it
            // is kept.
            suffix.clear();  // text between placeholders is not kept
            if (point) {
                ++maxDec;
                // A "0" also forces the decimals before it: "0.#0" has minDec 2, while "0.0#" has
                // minDec 1 and maxDec 2.
                if (c == QLatin1Char('0')) minDec = maxDec;
            } else if (c == QLatin1Char('0')) {
                ++minWhole;
            }
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c == QLatin1Char(',') && !point) {
            thousands = true;
        } else {
            *lit += c;
        }
    }
    // A section of text alone shows that text without the number.
    if (!anyPlaceholder) return prefix;
    Digits d = digitsOf(v, maxDec);
    // Digits are rounded to maxDec, then trailing zeros go down to minDec: 1.5 under "0.0##" is
    // "500" at first and ends as "1,5".
    QString frac = d.frac;
    while (frac.size() > minDec && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    QString whole = d.whole;
    // Without a "0" before the point, a zero whole part vanishes: 0.5 under "#.00" shows ",50".
    if (whole == QLatin1String("0") && minWhole == 0) whole.clear();
    while (whole.size() < minWhole) whole.prepend(QLatin1Char('0'));
    // Grouping comes after the zero padding so that the added zeros are grouped too: 5 under
    // "0,000" gives "0.005".
    if (thousands) whole = grouped(whole);
    QString out = prefix + whole;
    if (!frac.isEmpty()) out += QLatin1Char(',') + frac;
    out += suffix;
    return (withSign && d.negative) ? QLatin1Char('-') + out : out;
}

// Date tokens of display formats (d day, m month, y year, h hour, n minute, s second, z
// millisecond) to Qt's; "m" right after an hour means minutes.
QString qtDateFormat(const QString& f) {
    QString out;
    // Separators such as ":" leave this flag set, so "hh:mm" becomes "HH:mm", while the "mm" of
    // "dd/mm" becomes "MM".
    bool afterHour = false;
    for (int i = 0; i < f.size();) {
        QChar c = f[i].toLower();
        int run = 1;
        while (i + run < f.size() && f[i + run].toLower() == c) ++run;
        // i moves past the run before the switch, so f[i - 1] below is the run's last character in
        // its original case.
        i += run;
        switch (c.unicode()) {
            case 'd':
                out += QString(std::min(run, 4), QLatin1Char('d'));
                afterHour = false;
                break;
            case 'm':
                out += afterHour ? QString(std::min(run, 2), QLatin1Char('m'))
                                 : QString(std::min(run, 4), QLatin1Char('M'));
                afterHour = false;
                break;
            case 'y': out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
            case 'h':
                out += QString(std::min(run, 2), QLatin1Char('H'));
                afterHour = true;
                break;
            case 'n':
                out += QString(std::min(run, 2), QLatin1Char('m'));
                afterHour = false;
                break;
            case 's':
                out += QString(std::min(run, 2), QLatin1Char('s'));
                afterHour = false;
                break;
            case 'z': out += QStringLiteral("zzz"); break;
            default:
                // Other letters are quoted, or Qt could read them as tokens of its own.
                if (c.isLetter() || c == QLatin1Char('\'')) {
                    out += QLatin1Char('\'') + QString(run, f[i - 1]) + QLatin1Char('\'');
                } else {
                    out += QString(run, f[i - 1]);
                }
        }
    }
    return out;
}

// Drops trailing zeros and then a bare comma: "12,5000" gives "12,5" and "12,0000" gives "12". The
// comma stops the loop, so the zeros of "100" are kept.
QString trimmedGeneral(const Currency& c) {
    QString s = c.toString(4);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char(','))) s.chop(1);
    return s;
}

}  // namespace

// A "%" specifier must match the whole format; anything else is read as a pattern whose sections
// serve positive, negative and zero values. A missing or empty section falls back to the first,
// which then shows the minus itself.
QString formatNumber(const Value& v, const QString& format) {
    if (v.isNull()) return {};
    static const QRegularExpression spec(QStringLiteral("^%-?(\\d*)(?:\\.(\\d+))?([mnfdMNFD])$"));
    if (auto m = spec.match(format); m.hasMatch()) return formatSpecifier(v, m);
    const QStringList s = sections(format);
    // The second test catches a negative double so small that it becomes zero as Currency.
    const bool negative =
        v.toCurrency() < Currency() || (v.type() == Value::Type::Double && *v.get<double>() < 0);
    if (negative && s.size() > 1 && !s[1].isEmpty()) return formatPattern(v, s[1], false);
    if (s.size() > 2 && !s[2].isEmpty() && v.toCurrency().isZero() && !negative)
        return formatPattern(v, s[2], false);
    return formatPattern(v, s[0], true);
}

QString formatDateTime(const Value& v, const QString& format) {
    QDateTime dt;
    switch (v.type()) {
        case Value::Type::Date: dt = QDateTime(*v.get<QDate>(), QTime(0, 0)); break;
        // QDateTime prints nothing without a valid date, so a bare time is given a fixed one.
        case Value::Type::Time: dt = QDateTime(QDate(1899, 12, 30), *v.get<QTime>()); break;
        case Value::Type::DateTime: dt = *v.get<QDateTime>(); break;
        default: return v.toString();
    }
    return dt.toString(qtDateFormat(format));
}

QString formatValue(const Value& v, const FieldDef& f) {
    if (v.isNull()) return {};
    const Value::Type t = v.type();
    if (!f.displayFormat.isEmpty()) {
        if (isNumber(v)) return formatNumber(v, f.displayFormat);
        if (t == Value::Type::Date || t == Value::Type::Time || t == Value::Type::DateTime)
            return formatDateTime(v, f.displayFormat);
    }
    if (f.currency && isNumber(v)) return formatNumber(v, QStringLiteral("%.2m"));
    switch (t) {
        case Value::Type::Currency: return trimmedGeneral(*v.get<Currency>());
        case Value::Type::DateTime: {
            const QDateTime& d = *v.get<QDateTime>();
            // A timestamp at exactly midnight shows as a date alone.
            if (d.time() == QTime(0, 0)) return d.date().toString(QStringLiteral("dd/MM/yyyy"));
            return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case Value::Type::Blob: return QStringLiteral("(BLOB)");
        default: return v.toString();
    }
}

}  // namespace db
