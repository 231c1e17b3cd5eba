/*
 * Converts a typed cell value to the type a caller asks for, and orders two values of possibly
 * different types. Numbers and text go through std::visit with one lambda per held type, while
 * dates, times and bytes probe the variant for the few types they accept. A conversion that makes
 * no sense yields zero, an empty result or an invalid date instead of an error, so a caller that
 * must tell the cases apart checks the type first. Comparison builds on these conversions when the
 * two types differ.
 */
#include "platform/db/Value.h"

namespace db {

namespace {
// Merges several lambdas into one callable for std::visit. A lambda that names the held type is
// preferred over the generic `const auto&` one, which therefore catches just the types left over.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;
}  // namespace

Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// Fractions are dropped, not rounded: 2.9 gives 2. Text must be a whole number once trimmed, so
// "12,5" gives 0, as do dates, times and blobs.
qint64 Value::toInt() const {
    return std::visit(
        Overload{[](std::monostate) -> qint64 { return 0; }, [](qint64 v) { return v; },
                 [](Currency c) { return c.mantissa(0, Rounding::Truncate); },
                 [](double d) { return qint64(d); },
                 [](const QString& s) { return s.trimmed().toLongLong(); },
                 [](const auto&) -> qint64 { return 0; }},
        v_);
}

Currency Value::toCurrency() const {
    return std::visit(
        Overload{[](std::monostate) { return Currency(); },
                 [](qint64 v) { return Currency::fromUnits(v); }, [](Currency c) { return c; },
                 [](double d) { return Currency::fromDouble(d); },
                 [](const QString& s) { return Currency::parse(s).value_or(Currency()); },
                 [](const auto&) { return Currency(); }},
        v_);
}

double Value::toDouble() const {
    return std::visit(
        Overload{[](std::monostate) { return 0.0; }, [](qint64 v) { return double(v); },
                 [](Currency c) { return c.toDouble(); }, [](double d) { return d; },
                 [](const QString& s) {
                     QString t = s.trimmed();
                     // "1,5" becomes "1.5" and converts; "1.234,56" becomes "1.234.56", which is
                     // no number, and gives 0.
                     t.replace(QLatin1Char(','), QLatin1Char('.'));
                     return t.toDouble();
                 },
                 [](const auto&) { return 0.0; }},
        v_);
}

QString Value::toString() const {
    return std::visit(
        Overload{
            [](std::monostate) { return QString(); }, [](qint64 v) { return QString::number(v); },
            [](Currency c) { return c.toString(4); },
            [](double d) {
                // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0,3".
                return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
            },
            [](const QString& s) { return s; },
            [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); },
            [](QTime t) { return t.toString(QStringLiteral("HH:mm:ss")); },
            [](const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); },
            [](const QByteArray& b) { return QString::fromUtf8(b); }},
        v_);
}

QDate Value::toDate() const {
    if (auto d = std::get_if<QDate>(&v_)) return *d;
    if (auto t = std::get_if<QDateTime>(&v_)) return t->date();
    if (auto s = std::get_if<QString>(&v_))
        return QDate::fromString(s->trimmed(), QStringLiteral("dd/MM/yyyy"));
    return {};
}

QTime Value::toTime() const {
    if (auto t = std::get_if<QTime>(&v_)) return *t;
    if (auto t = std::get_if<QDateTime>(&v_)) return t->time();
    if (auto s = std::get_if<QString>(&v_))
        return QTime::fromString(s->trimmed(), QStringLiteral("HH:mm:ss"));
    return {};
}

// A date alone becomes midnight of that day. Text is not parsed here and gives an invalid result,
// unlike in toDate() and toTime().
QDateTime Value::toDateTime() const {
    if (auto t = std::get_if<QDateTime>(&v_)) return *t;
    if (auto d = std::get_if<QDate>(&v_)) return QDateTime(*d, QTime(0, 0));
    return {};
}

QByteArray Value::toBytes() const {
    if (auto b = std::get_if<QByteArray>(&v_)) return *b;
    if (auto s = std::get_if<QString>(&v_)) return s->toUtf8();
    return {};
}

int Value::compare(const Value& a, const Value& b) {
    // Two nulls give 0; a null against a value gives 0 - 1 = -1, so it sorts first.
    if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
    const Type ta = a.type(), tb = b.type();
    auto numeric = [](Type t) {
        return t == Type::Int || t == Type::Currency || t == Type::Double;
    };
    if (numeric(ta) && numeric(tb)) {
        // One double is enough to compare both sides as doubles; Int and Currency meet as
        // Currency, which avoids binary fractions.
        if (ta == Type::Double || tb == Type::Double) {
            double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        Currency x = a.toCurrency(), y = b.toCurrency();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ta == tb) {
        switch (ta) {
            // The text and blob comparisons promise a sign, not exactly -1 or 1, so callers should
            // test against zero.
            case Type::Text: return std::get<QString>(a.v_).compare(std::get<QString>(b.v_));
            case Type::Date: {
                auto x = std::get<QDate>(a.v_), y = std::get<QDate>(b.v_);
                return x < y ? -1 : x > y ? 1 : 0;
            }
            case Type::Time: {
                auto x = std::get<QTime>(a.v_), y = std::get<QTime>(b.v_);
                return x < y ? -1 : x > y ? 1 : 0;
            }
            case Type::DateTime: {
                auto x = std::get<QDateTime>(a.v_), y = std::get<QDateTime>(b.v_);
                return x < y ? -1 : x > y ? 1 : 0;
            }
            case Type::Blob: return std::get<QByteArray>(a.v_).compare(std::get<QByteArray>(b.v_));
            default: break;
        }
    }
    // Reached by differing types that are not both numeric: they are ordered by their displayed
    // text.
    return a.toString().compare(b.toString());
}

}  // namespace db
