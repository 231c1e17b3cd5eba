/*
 * Checks the arithmetic of an instalment plan: the instalment for an amount, rate and count, its
 * rounding to cents, the split of a total into a list, and the due dates. Expected amounts are
 * parsed from text with a decimal comma, so they compare exactly as Currency and not as doubles.
 */
#include <gtest/gtest.h>

#include "core/PlanoParcelas.h"

namespace db {
// Readable amounts in failure messages.
inline void PrintTo(Currency v, std::ostream* os) {
    *os << v.toString(4).toStdString();
}
}  // namespace db

using db::Currency;
using namespace parcelas;

namespace {

// For literals that are valid amounts only: the parse result is dereferenced without a test.
Currency c(const char* texto) {
    return *Currency::parse(QString::fromLatin1(texto));
}

QList<Currency> lista(const std::vector<Currency>& v) {
    return QList<Currency>(v.begin(), v.end());
}

// The instalment shown, the total with interest (from the unrounded instalment) and the list,
// whose last instalment takes the rounding difference.
TEST(PlanoParcelas, FixedInstalmentShownTotalAndList) {
    struct Caso {
        double financiado, juros;
        int n;
        const char *parcela, *total;
        QList<Currency> parcelas;
    };
    // At 2% a month, 1000 in 3 gives 346,7547: shown as 346,75, but three times the unrounded
    // value is 1040,26, not 1040,25. Two of 346,75 leave 346,76 for the last.
    const Caso casos[] = {
        {1000, 2, 3, "346,75", "1040,26", {c("346,75"), c("346,75"), c("346,76")}},
        {100, 1.5, 4, "25,94", "103,78", {c("25,94"), c("25,94"), c("25,94"), c("25,96")}},
        {100, 0, 3, "33,33", "100,00", {c("33,33"), c("33,33"), c("33,34")}},
        {1000, 0, 1, "1000,00", "1000,00", {c("1000,00")}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.total);
        const double p = ValorParcela(k.financiado, k.juros, k.n);
        EXPECT_EQ(Centavos(p), c(k.parcela));
        const Currency total = Centavos(k.n * p);
        EXPECT_EQ(total, c(k.total));
        EXPECT_EQ(lista(Reparte(total, Centavos(p), k.n)), k.parcelas);
    }
}

// Rounding to four decimals first would turn 25.944999 into 25,9450 and then 25,95. 0.125 is exact
// in binary, so it is a true tie.
TEST(PlanoParcelas, CentsRoundHalfAwayStraightFromTheDouble) {
    EXPECT_EQ(Centavos(25.944999), c("25,94"));
    EXPECT_EQ(Centavos(0.125), c("0,13"));
    EXPECT_EQ(Centavos(-0.125), c("-0,13"));
}

TEST(PlanoParcelas, FourDecimalSplitPutsTheRemainderLast) {
    EXPECT_EQ(lista(RepartePorQuatroCasas(c("100"), 3)),
              (QList<Currency>{c("33,3333"), c("33,3333"), c("33,3334")}));
    EXPECT_EQ(lista(RepartePorQuatroCasas(c("1"), 3)),
              (QList<Currency>{c("0,3333"), c("0,3333"), c("0,3334")}));
    EXPECT_TRUE(RepartePorQuatroCasas(c("1"), 0).empty());
}

TEST(PlanoParcelas, DueDates) {
    const auto d = [](const char* t) {
        return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy"));
    };
    struct Caso {
        const char* inicio;
        Espacamento e;
        int dias, n;
        QList<QDate> esperadas;
    };
    // The first date falls strictly after the start: from 15/01, day 31 begins on 31/01 but day 15
    // on 15/02. A short month takes its last day, and the next returns to the day asked for:
    // 31/01, 28/02, 31/03.
    const Caso casos[] = {
        {"15/01/2025",
         Espacamento::TodoDia,
         31,
         3,
         {d("31/01/2025"), d("28/02/2025"), d("31/03/2025")}},
        {"15/01/2025",
         Espacamento::TodoDia,
         15,
         3,
         {d("15/02/2025"), d("15/03/2025"), d("15/04/2025")}},
        {"20/12/2024", Espacamento::TodoDia, 5, 2, {d("05/01/2025"), d("05/02/2025")}},
        {"31/12/2023",
         Espacamento::TodoDia,
         30,
         3,
         {d("30/01/2024"), d("29/02/2024"), d("30/03/2024")}},
        // grace of 10 days already added to 01/03/2025
        {"11/03/2025",
         Espacamento::NumeroDias,
         30,
         3,
         {d("10/04/2025"), d("10/05/2025"), d("09/06/2025")}},
        // a day outside the month has no date: refused, never searched for
        {"15/01/2025", Espacamento::TodoDia, 0, 3, {}},
        {"15/01/2025", Espacamento::TodoDia, 32, 3, {}},
        {"15/01/2025", Espacamento::NumeroDias, 30, 0, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.inicio);
        EXPECT_EQ(Vencimentos(d(k.inicio), k.n, k.e, k.dias), k.esperadas);
    }
}

}  // namespace
