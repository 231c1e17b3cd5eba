#pragma once
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace db {

enum class Rounding { HalfEven, HalfAwayFromZero, Truncate };

// Throws std::overflow_error: money never wraps around.
[[noreturn]] void currencyOverflow();

// Exact money and quantities: a 64-bit count of ten-thousandths. Never passes through double
// unless a caller asks for it.
class Currency {
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromScaled(qint64 tenThousandths) { return Currency(tenThousandths); }
    static constexpr Currency fromUnits(qint64 units) { return Currency(checkedMul(units, Scale)); }
    // value = mantissa * 10^exponent, rounded to four decimals (exponent from a NUMERIC's scale).
    static Currency fromMantissa(qint64 mantissa, int exponent, Rounding r = Rounding::HalfEven);
    static Currency fromDouble(double d, Rounding r = Rounding::HalfAwayFromZero);
    // Plain text with a comma or a dot as decimal point, no thousands separators: "-1234,5".
    // More than four decimals round half to even; anything else (or too large) -> nullopt.
    static std::optional<Currency> parse(QStringView text);

    constexpr qint64 scaled() const { return v_; }
    double toDouble() const { return double(v_) / Scale; }
    // mantissa at the given number of decimals (0..18, for NUMERIC scales), rounded.
    qint64 mantissa(int decimals, Rounding r = Rounding::HalfEven) const;

    Currency rounded(int decimals, Rounding r) const;
    // To whole cents, half to even: how money is compared before it is kept.
    Currency cents() const { return rounded(2, Rounding::HalfEven); }
    // "1234,50"; with groupThousands "1.234,50". decimals 0..4, rounding half away from zero.
    QString toString(int decimals = 2, bool groupThousands = false) const;

    // The arithmetic throws std::overflow_error where the result leaves 64 bits.
    Currency operator-() const { return Currency(checkedSub(0, v_)); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    friend Currency operator+(Currency a, Currency b) { return Currency(checkedAdd(a.v_, b.v_)); }
    friend Currency operator-(Currency a, Currency b) { return Currency(checkedSub(a.v_, b.v_)); }
    friend Currency operator*(Currency a, qint64 n) { return Currency(checkedMul(a.v_, n)); }
    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

    // a * b and a / b at four decimals with the named rounding (128-bit intermediate).
    // A result beyond 64 bits throws std::overflow_error (as do fromMantissa, fromDouble and
    // mantissa); dividing by zero throws std::domain_error.
    static Currency mul(Currency a, Currency b, Rounding r = Rounding::HalfEven);
    static Currency div(Currency a, Currency b, Rounding r = Rounding::HalfEven);

    bool isZero() const { return v_ == 0; }

private:
    constexpr explicit Currency(qint64 v) : v_(v) {}
    static constexpr qint64 checkedAdd(qint64 a, qint64 b) {
        qint64 r = 0;
        if (__builtin_add_overflow(a, b, &r)) currencyOverflow();
        return r;
    }
    static constexpr qint64 checkedSub(qint64 a, qint64 b) {
        qint64 r = 0;
        if (__builtin_sub_overflow(a, b, &r)) currencyOverflow();
        return r;
    }
    static constexpr qint64 checkedMul(qint64 a, qint64 b) {
        qint64 r = 0;
        if (__builtin_mul_overflow(a, b, &r)) currencyOverflow();
        return r;
    }
    qint64 v_ = 0;
};

// Divides n by d (d > 0) rounding as named; shared by the scaling routines.
qint64 divRound(__int128 n, __int128 d, Rounding r);

}  // namespace db
