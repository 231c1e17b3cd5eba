/*
 * Pins down fixed-point money arithmetic held as a 64-bit count of ten-thousandths, so 1,15 is
 * stored as 11500. Tables of literals go through the parser and are compared both as raw scaled
 * integers and as printed text, which separates a storage error from a display error. The later
 * tests build on the parser as well, because their operands and expected values are written as
 * text. Results outside the range must throw or fail to parse, since a wrapped total would look
 * like a valid amount.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/db/Currency.h"

using db::Currency;
using db::Rounding;

namespace {

// Calling value() makes a literal that does not parse throw, so a mistyped operand fails the test
// instead of being compared as some other amount.
Currency c(const char* text) {
    return Currency::parse(QString::fromLatin1(text)).value();
}

struct ParseCase {
    const char* text;
    // Ten-thousandths as stored: 0,29 is 2900. Digits past the fourth decimal are rounded half to
    // even on the way in.
    qint64 scaled;
    const char* shown;  // toString(2, true)
};

TEST(Currency, ParsesAndFormatsExactly) {
    const ParseCase cases[] = {
        {"0,29", 2900, "0,29"},
        {"1,15", 11500, "1,15"},
        {"2.675", 26750, "2,68"},
        {"1234567,89", 12345678900, "1.234.567,89"},
        {"-1234567,89", -12345678900, "-1.234.567,89"},
        {"  -0,5 ", -5000, "-0,50"},
        {"100", 1000000, "100,00"},
        {",5", 5000, "0,50"},
        {"7,", 70000, "7,00"},
        {"0,00005", 0, "0,00"},    // tie, 0 is even
        {"0,00015", 2, "0,00"},    // tie, up to the even 2
        {"0,000051", 1, "0,00"},   // above the tie
        {"-0,00015", -2, "0,00"},  // a zero shows no sign
        {"922337203685477,5807", std::numeric_limits<qint64>::max(), "922.337.203.685.477,58"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.text);
        const auto v = Currency::parse(QString::fromLatin1(t.text));
        // ASSERT rather than EXPECT, because the next lines dereference the optional, which must
        // not be empty there.
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->scaled(), t.scaled);
        EXPECT_EQ(v->toString(2, true), QString::fromUtf8(t.shown));
    }
}

TEST(Currency, RejectsWhatIsNotAPlainNumber) {
    // Both a comma and a point are accepted as the decimal mark, but not together, so grouped text
    // such as 1.234,56 is refused even though toString can print it. 922337203685477,5808 is one
    // ten-thousandth above the largest value.
    for (const char* text : {"", " ", "-", ",", "1.234,56", "1,2,3", "12a", "1e5", "--1", "+-1",
                             "R$ 1,00", "922337203685477,5808", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(text)).has_value());
    }
}

TEST(Currency, RoundsToTwoDecimalsAsNamed) {
    struct Case {
        const char* value;
        const char* halfEven;
        const char* halfAway;
        const char* truncated;
    };
    // 2,665 lies halfway: half even keeps 2,66 because 6 is even, half away gives 2,67, and
    // truncation just drops the digit. 2,6651 is past the halfway point, so both rounding modes go
    // up.
    const Case cases[] = {
        {"2,675", "2,68", "2,68", "2,67"},     {"2,665", "2,66", "2,67", "2,66"},
        {"-2,665", "-2,66", "-2,67", "-2,66"}, {"-2,675", "-2,68", "-2,68", "-2,67"},
        {"2,6651", "2,67", "2,67", "2,66"},    {"0,005", "0,00", "0,01", "0,00"},
        {"-0,0049", "0,00", "0,00", "0,00"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.value);
        EXPECT_EQ(c(t.value).rounded(2, Rounding::HalfEven), c(t.halfEven));
        EXPECT_EQ(c(t.value).rounded(2, Rounding::HalfAwayFromZero), c(t.halfAway));
        EXPECT_EQ(c(t.value).rounded(2, Rounding::Truncate), c(t.truncated));
        // mantissa(2) counts hundredths. For 2,675 the rounded 2,68 is stored as 26800, and 26800
        // / 100 gives 268 with nothing left over.
        EXPECT_EQ(c(t.value).mantissa(2, Rounding::HalfEven), c(t.halfEven).scaled() / 100);
    }
    EXPECT_EQ(c("2,665").toString(2), QStringLiteral("2,67"));  // shown half away from zero
    EXPECT_EQ(c("-1234,5").toString(0, true), QStringLiteral("-1.235"));
    EXPECT_EQ(c("1234,5678").toString(4), QStringLiteral("1234,5678"));
    // Asking for more decimals than are stored scales up: 15000 ten-thousandths become 1500000
    // millionths.
    EXPECT_EQ(c("1,5").mantissa(6), 1500000);
}

TEST(Currency, ReadsNumericMantissasAndDoubles) {
    struct Case {
        qint64 mantissa;
        int exponent;
        qint64 scaled;
    };
    // The value is mantissa times ten to the exponent. -123455 with exponent -5 is -12345.5
    // ten-thousandths, a tie that goes to the even -12346, while 5 with -5 is 0.5 and goes to 0.
    const Case cases[] = {
        {115, -2, 11500},      {-123456789, -2, -12345678900},
        {26750, -4, 26750},    {123456, -6, 1235},  // 0,123456: the sixth decimal rounds
        {-123455, -5, -12346}, {5, -5, 0},
        {15, -5, 2},           {42, 0, 420000},
        {7, 3, 70000000},      {999999999999999999, -18, 10000},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.mantissa << "e" << t.exponent);
        EXPECT_EQ(Currency::fromMantissa(t.mantissa, t.exponent).scaled(), t.scaled);
    }
    EXPECT_EQ(Currency::fromDouble(2.675), c("2,675"));  // not 2,67499999...
    EXPECT_EQ(Currency::fromDouble(2.675).rounded(2, Rounding::HalfEven), c("2,68"));
    EXPECT_EQ(Currency::fromDouble(0.29), c("0,29"));
    EXPECT_EQ(Currency::fromDouble(-1234567.89), c("-1234567,89"));
    EXPECT_EQ(Currency::fromDouble(0.00005), c("0,0001"));  // half away by default
    EXPECT_EQ(Currency::fromDouble(0.00005, Rounding::HalfEven), Currency());
    EXPECT_EQ(Currency::fromDouble(1e-300), Currency());
    EXPECT_THROW(Currency::fromDouble(1e30), std::overflow_error);
    // Ten to the 16th would need a scaled value of ten to the 20th, beyond the roughly 9.2 times
    // ten to the 18th that qint64 holds.
    EXPECT_THROW(Currency::fromMantissa(1, 16), std::overflow_error);
}

TEST(Currency, MultipliesAndDividesWithTheNamedRounding) {
    struct Case {
        const char* a;
        const char* b;
        const char* product;  // half even at four decimals
        const char* quotient;
    };
    const Case cases[] = {
        {"1,15", "3", "3,45", "0,3833"},
        {"0,0001", "0,5", "0", "0,0002"},       // 0,00005 -> 0 ; 0,0002 exact
        {"0,0003", "0,5", "0,0002", "0,0006"},  // 0,00015 -> 0,0002
        {"-0,0003", "0,5", "-0,0002", "-0,0006"},
        {"10", "-3", "-30", "-3,3333"},
        {"2", "3", "6", "0,6667"},
        {"1234567,89", "1234567,89", "1524157875019,0521", "1"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.a << " " << t.b);
        // Squaring 1234567,89 multiplies two scaled values to about 1.5 times ten to the 20th
        // before scaling back. The result fits but that intermediate does not fit in 64 bits, so
        // the row guards against a narrow multiplication.
        EXPECT_EQ(Currency::mul(c(t.a), c(t.b)), c(t.product));
        EXPECT_EQ(Currency::div(c(t.a), c(t.b)), c(t.quotient));
    }
    EXPECT_EQ(Currency::mul(c("0,0001"), c("0,5"), Rounding::HalfAwayFromZero), c("0,0001"));
    EXPECT_EQ(Currency::div(c("-2"), c("3"), Rounding::Truncate), c("-0,6666"));
    // -2.5 goes to -2 and -3.5 to -4: ties pick the even neighbour on the negative side too.
    EXPECT_EQ(db::divRound(-25, 10, Rounding::HalfEven), -2);
    EXPECT_EQ(db::divRound(-35, 10, Rounding::HalfEven), -4);

    EXPECT_THROW(Currency::mul(c("900000000000000"), c("100")), std::overflow_error);
    EXPECT_THROW(Currency::div(c("900000000000000"), c("0,01")), std::overflow_error);
    EXPECT_THROW(Currency::div(c("1"), Currency()), std::domain_error);
}

TEST(Currency, TheWholeRangeParsesAndNothingWraps) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // The negative end reaches one ten-thousandth further than the positive one, which is why
    // negating min, or multiplying it by -1, has to throw below.
    const Currency max = c("922337203685477,5807"), min = c("-922337203685477,5808");
    EXPECT_EQ(max.scaled(), kMax);
    EXPECT_EQ(min.scaled(), kMin);
    EXPECT_FALSE(Currency::parse(u"-922337203685477,5809").has_value());
    EXPECT_EQ(Currency::parse(u"-922337203685477,58075")->scaled(), kMin) << "rounds to even";

    // The smallest step, 0,0001, not one whole unit.
    const Currency um = Currency::fromScaled(1);
    // Evaluated left to right, so the sum steps inside the range first and comes back. Adding
    // first would throw.
    EXPECT_EQ(max - um + um, max);
    EXPECT_EQ(min + um - um, min);
    EXPECT_THROW(max + um, std::overflow_error);
    EXPECT_THROW(min - um, std::overflow_error);
    EXPECT_THROW(-min, std::overflow_error);
    EXPECT_THROW(max * 2, std::overflow_error);
    EXPECT_THROW(min * -1, std::overflow_error);
    // kMax / 1000 whole units need another factor of 10000 when scaled, about ten times more than
    // fits.
    EXPECT_THROW(Currency::fromUnits(kMax / 1000), std::overflow_error);
    Currency soma = max;
    EXPECT_THROW(soma += um, std::overflow_error);
    EXPECT_EQ(soma, max) << "a failed sum leaves the total as it was";
    Currency resto = min;
    EXPECT_THROW(resto -= um, std::overflow_error);
    EXPECT_EQ(resto, min);
    EXPECT_EQ(c("-1,5") * 3, c("-4,5"));
}

}  // namespace
