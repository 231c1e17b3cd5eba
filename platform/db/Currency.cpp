/*
 * Builds, rounds, multiplies, divides and prints amounts held as a signed 64-bit count of
 * ten-thousandths, so 1,5 is stored as 15000. Work that could leave 64 bits is done in 128 bits
 * and passes through narrow(), which throws when the result does not fit. Divisions that round end
 * in divRound(), where the rounding mode is applied. parse() stands apart: it rounds by itself
 * from the fifth decimal and answers nullopt for text it cannot take.
 */
#include "platform/db/Currency.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace db {

namespace {

using i128 = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

[[noreturn]] void overflow() {
    currencyOverflow();
}

// 10^n for n in 0..38, the range an __int128 holds.
i128 pow10(int n) {
    i128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

qint64 narrow(i128 v) {
    if (v > kMax || v < kMin) overflow();
    return qint64(v);
}

// v * 10^n, refusing what leaves 64 bits.
qint64 scaleUp(qint64 v, int n) {
    // Zero is answered first because it fits at any power. Past 10^18 even 1 would leave 64 bits,
    // and the check also keeps pow10() inside 128 bits.
    if (v == 0) return 0;
    if (n > 18) overflow();
    return narrow(i128(v) * pow10(n));
}

// v / 10^n rounded; beyond 38 digits every 64-bit value is far below one half.
qint64 scaleDown(i128 v, int n, Rounding r) {
    if (n > 38) return 0;
    return divRound(v, pow10(n), r);
}

}  // namespace

void currencyOverflow() {
    throw std::overflow_error("Valor fora do limite permitido para valores monetários.");
}

qint64 divRound(i128 n, i128 d, Rounding r) {
    if (d <= 0) throw std::domain_error("Divisão por zero.");
    i128 q = n / d;
    const i128 rem = n % d;
    // Division truncates toward zero, so the remainder tells whether to step one away. 25 / 10
    // gives q = 2 with absRem and other both 5: HalfEven stays at 2, HalfAwayFromZero goes to 3.
    // Under HalfEven 35 / 10 goes from 3 to 4.
    if (rem != 0 && r != Rounding::Truncate) {
        const i128 absRem = rem < 0 ? -rem : rem;
        const i128 other = d - absRem;  // distance to the next step away from zero
        const bool away =
            absRem > other || (absRem == other && (r == Rounding::HalfAwayFromZero || q % 2 != 0));
        // The sign comes from n, since q may be 0: -7 / 10 has q = 0 and must become -1.
        if (away) q += n < 0 ? -1 : 1;
    }
    return narrow(q);
}

Currency Currency::fromMantissa(qint64 mantissa, int exponent, Rounding r) {
    const int shift = exponent + Decimals;
    return Currency(shift >= 0 ? scaleUp(mantissa, shift) : scaleDown(mantissa, -shift, r));
}

Currency Currency::fromDouble(double d, Rounding r) {
    if (!std::isfinite(d)) overflow();
    // The shortest text that reads back as d: 2.675 is taken as 2,675, not 2,67499999...
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    qint64 digits = 0;
    int exponent = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') continue;
        digits = digits * 10 + (*p - '0');  // at most 17 significant digits
        // Digits after the point each lower the exponent: 2.675e+00 ends as 2675 with exponent -3,
        // which fromMantissa() stores as 26750.
        if (p > buf + (negative ? 1 : 0) + 1) --exponent;
    }
    if (p < res.ptr) {
        int e = 0;
        // from_chars rejects a leading plus sign, so it is stepped over; a minus is read as part
        // of the number.
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, e);
        exponent += e;
    }
    return fromMantissa(negative ? -digits : digits, exponent, r);
}

std::optional<Currency> Currency::parse(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == QLatin1Char('-');
    if (negative) ++i;
    i128 value = 0;  // in ten-thousandths
    int decimals = -1;
    int digitCount = 0;
    int roundDigit = 0;
    bool sticky = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (decimals >= 0) return std::nullopt;
            decimals = 0;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        const int digit = c.unicode() - '0';
        ++digitCount;
        if (decimals < 0 || decimals < Decimals) {
            value = value * 10 + digit;
            if (value > kMax * i128(10)) return std::nullopt;  // stays small enough to scale below
            if (decimals >= 0) ++decimals;
        } else {
            // Only the fifth decimal and whether anything nonzero follows it matter: 1,00005 is a
            // tie and stays at 10000, while 1,000051 sets sticky and becomes 10001.
            if (decimals == Decimals)
                roundDigit = digit;
            else if (digit != 0)
                sticky = true;
            ++decimals;
        }
    }
    if (digitCount == 0) return std::nullopt;
    const int kept = decimals < 0 ? 0 : std::min(decimals, int(Decimals));
    value *= pow10(Decimals - kept);
    // More than four decimals: half to even on the fifth digit and the rest.
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || value % 2 != 0))) value += 1;
    // The sign goes on after rounding and before the range check, so the most negative value, one
    // larger in magnitude than kMax, is still accepted.
    if (negative) value = -value;
    if (value > kMax || value < kMin) return std::nullopt;
    return Currency(qint64(value));
}

qint64 Currency::mantissa(int decimals, Rounding r) const {
    if (decimals >= Decimals) return scaleUp(v_, decimals - Decimals);
    return scaleDown(v_, Decimals - std::max(decimals, 0), r);
}

Currency Currency::rounded(int decimals, Rounding r) const {
    if (decimals >= Decimals) return *this;
    const int drop = Decimals - std::max(decimals, 0);
    return Currency(narrow(i128(mantissa(decimals, r)) * pow10(drop)));
}

QString Currency::toString(int decimals, bool groupThousands) const {
    decimals = std::clamp(decimals, 0, int(Decimals));
    const qint64 m = mantissa(decimals, Rounding::HalfAwayFromZero);
    // Unsigned, so the most negative value has a magnitude too.
    const quint64 magnitude = m < 0 ? 0 - quint64(m) : quint64(m);
    const quint64 unit = quint64(pow10(decimals));
    const QString whole = QString::number(magnitude / unit);
    QString out;
    out.reserve(whole.size() + whole.size() / 3 + decimals + 2);
    // The sign follows the rounded value, so -0,001 at two decimals prints 0,00 with no minus.
    if (m < 0) out += QLatin1Char('-');
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (groupThousands && i > 0 && (whole.size() - i) % 3 == 0) out += QLatin1Char('.');
        out += whole[i];
    }
    if (decimals > 0) {
        out += QLatin1Char(',');
        out += QStringLiteral("%1").arg(magnitude % unit, decimals, 10, QLatin1Char('0'));
    }
    return out;
}

Currency Currency::mul(Currency a, Currency b, Rounding r) {
    return Currency(divRound(i128(a.v_) * b.v_, Scale, r));
}

Currency Currency::div(Currency a, Currency b, Rounding r) {
    if (b.v_ == 0) throw std::domain_error("Divisão por zero.");
    // Scaling up first keeps four decimals: 1 / 3 is 100000000 / 30000, stored as 3333. divRound()
    // needs a positive divisor, so a negative sign moves to the numerator.
    i128 n = i128(a.v_) * Scale;
    i128 d = b.v_;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Currency(divRound(n, d, r));
}

}  // namespace db
