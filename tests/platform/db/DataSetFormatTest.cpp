/*
 * Checks how typed values become display text, first with explicit number and date formats, then
 * with the defaults that a field definition selects. Numbers accept both percent-style formats and
 * digit patterns, and expected results use a decimal comma and grouping points.
 */
#include <gtest/gtest.h>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetFormat.h"

using db::Currency;
using db::Value;

namespace {
// The text must parse, because the optional is dereferenced without a check.
Value money(const char* text) {
    return *Currency::parse(QString::fromUtf8(text));
}
}  // namespace

TEST(DataSetFormat, NumbersFollowTheirDisplayFormat) {
    // In a pattern, 0 forces a digit and # leaves out an insignificant one, so 0,5 with #.## loses
    // its leading zero. Semicolons separate the positive, negative and zero sections; with a
    // single section the minus goes before any literal prefix.
    struct Case {
        Value v;
        const char* format;
        const char* expected;
    } cases[] = {
        {money("1234,5"), "%2.2m", "R$ 1.234,50"},
        {money("-0,005"), "%2.2m", "-R$ 0,01"},  // half away from zero
        {money("-0,004"), "%2.2m", "R$ 0,00"},   // no "-0,00"
        {money("1234567,891"), "%2.2n", "1.234.567,89"},
        {money("1234,5"), "%.3f", "1234,500"},
        {money("12,5"), "%d", "13"},
        {money("1234,5"), "#,##0.00", "1.234,50"},
        {money("0,5"), "#,##0.00", "0,50"},
        {money("0,5"), "#.##", ",5"},
        {money("2"), "#0.000", "2,000"},
        {money("12,345"), "#0.00%", "12,35%"},  // a literal percent, no scaling
        {money("-1234,5"), "\"R$ \",###,###,##0.00", "-R$ 1.234,50"},
        {money("-3"), "#,##0.00;(#,##0.00)", "(3,00)"},
        {money("0"), "#,##0.00;-#,##0.00;zero", "zero"},
        {Value(qint64(7)), "000", "007"},
        {Value(2.675), "0.00", "2,68"},
        {Value(1.23456789), "0.00000", "1,23457"},
        {Value(), "%2.2m", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::formatNumber(c.v, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.format << " " << c.v.toString().toStdString();
}

TEST(DataSetFormat, DatesAndDefaultsPerType) {
    // Single-digit hour, minute and second show whether the parts are padded with zeros.
    const QDateTime t(QDate(2015, 2, 23), QTime(8, 5, 9));
    EXPECT_EQ(db::formatDateTime(t.date(), "dd/mm/yyyy"), "23/02/2015");
    EXPECT_EQ(db::formatDateTime(t.date(), "dd/mm/yy"), "23/02/15");
    EXPECT_EQ(db::formatDateTime(t, "dd/mm/yyyy hh:nn:ss"), "23/02/2015 08:05:09");
    EXPECT_EQ(db::formatDateTime(t.time(), "hh:mm"), "08:05");  // mm after an hour means minutes

    db::FieldDef f;
    EXPECT_EQ(db::formatValue(t.date(), f), "23/02/2015");
    EXPECT_EQ(db::formatValue(t, f), "23/02/2015 08:05:09");
    // A midnight time is treated as no time, so just the date is shown.
    EXPECT_EQ(db::formatValue(QDateTime(t.date(), QTime(0, 0)), f), "23/02/2015");
    EXPECT_EQ(db::formatValue(money("10,5000"), f), "10,5");
    EXPECT_EQ(db::formatValue(Value(1.5), f), "1,5");
    // The flag affects only the default format: a display format set afterwards overrides it and
    // the symbol disappears.
    f.currency = true;
    EXPECT_EQ(db::formatValue(money("10,5"), f), "R$ 10,50");
    f.displayFormat = "#0.000";
    EXPECT_EQ(db::formatValue(money("10,5"), f), "10,500") << "the display format wins";
}
