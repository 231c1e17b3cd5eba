/*
 * Checks the EAN barcode code from two sides. The expected module strings are rebuilt here from
 * the encoding tables and compared with eanModules, and the bars placed by layoutBarcode are
 * measured and turned back into such a string, so text and drawing must agree. Codes that are not
 * valid must give the same message from eanError and from the LayoutError that eanModules throws,
 * and that error must also come out of prepare for a whole report. In the strings a "1" is a dark
 * module and a "0" a light one.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "platform/report/Barcode.h"
#include "platform/report/Engine.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace report;

namespace {

// The encoding tables as the standard prints them.
const QStringList L = {"0001101", "0011001", "0010011", "0111101", "0100011",
                       "0110001", "0101111", "0111011", "0110111", "0001011"};
const QStringList G = {"0100111", "0110011", "0011011", "0100001", "0011101",
                       "0111001", "0000101", "0010001", "0001001", "0010111"};
// R is L with dark and light exchanged, and G is R read backwards: digit 0 is 0001101 in L,
// 1110010 in R and 0100111 in G. A changed entry therefore has to be changed in all three.
const QStringList R = {"1110010", "1100110", "1101100", "1000010", "1011100",
                       "1001110", "1010000", "1000100", "1001000", "1110100"};
// The leading digit of an EAN-13 has no bars of its own. It is carried by which of the next six
// digits use G instead of L, so a leading 4 gives LGLLGG.
const QStringList FirstDigitParity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                      "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// Gives -1 for a character that is not a digit, which would index outside the tables, so the
// helpers below may only be given codes made of digits.
int d(const QString& s, int i) {
    return s[i].digitValue();
}

// 3 guard modules, 6 digits of 7, 5 centre modules, 6 digits of 7 and 3 guard modules make 95. For
// 4006381333931 the left half encodes 006381 with LGLLGG and the right half 333931 with R.
QString expectedEan13(const QString& code) {
    QString m = "101";
    const QString parity = FirstDigitParity[d(code, 0)];
    for (int i = 1; i <= 6; ++i) m += (parity[i - 1] == 'L' ? L : G)[d(code, i)];
    m += "01010";
    for (int i = 7; i <= 12; ++i) m += R[d(code, i)];
    return m + "101";
}

// Four digits on each side and no parity choice: 3 + 28 + 5 + 28 + 3 = 67 modules.
QString expectedEan8(const QString& code) {
    QString m = "101";
    for (int i = 0; i < 4; ++i) m += L[d(code, i)];
    m += "01010";
    for (int i = 4; i < 8; ++i) m += R[d(code, i)];
    return m + "101";
}

// Reads the bars of a drawn barcode back into modules of width `module`.
QString modulesOf(const std::vector<const Item*>& bars, double module) {
    QString m;
    // Starting at the first bar's left edge makes the first gap zero, so the string begins with
    // the guard's "1" wherever the symbol stands. The list must not be empty and must run from
    // left to right.
    double x = bars.front()->rect.left();
    for (const Item* b : bars) {
        const double gap = (b->rect.left() - x) / module, width = b->rect.width() / module;
        EXPECT_NEAR(gap, qRound(gap), 1e-6);
        EXPECT_NEAR(width, qRound(width), 1e-6);
        // The light modules since the previous bar come first, then the bar's own dark ones. A gap
        // of 2 and a width of 3 add "00111".
        m += QString(qRound(gap), '0') + QString(qRound(width), '1');
        x = b->rect.right();
    }
    return m;
}

}  // namespace

TEST(Ean, BarPatternsFollowTheEncodingTables) {
    // One code per first digit that changes the parity of the left half, and two EAN-8.
    for (QString code : {"0123456789012", "4006381333931", "5901234123457", "7891000315507",
                         "7896004000015", "9780201379624"}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(eanModules(code), expectedEan13(code));
        EXPECT_EQ(eanModules(code).size(), 95);
    }
    for (QString code : {"96385074", "55123457", "40123455"}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(eanModules(code), expectedEan8(code));
        EXPECT_EQ(eanModules(code).size(), 67);
    }
    // Written out whole, so the tables above are not the only witness.
    EXPECT_EQ(eanModules("4006381333931"),
              "10100011010100111010111101111010001001011001101010100001010000101000010111010010000"
              "101100110101");
    EXPECT_EQ(eanModules(" 96385074 "), eanModules("96385074"));  // blanks around are ignored
}

TEST(Ean, InvalidCodesAreRefusedWithTheReason) {
    // The cases cover the length, the characters and the check digit in turn. For 789100031550 the
    // digits weighted 1, 3, 1, 3... sum to 73, so 7 is needed to reach 80 and a final 8 is
    // refused.
    struct Case {
        QString code;
        bool ean8Only;
        QString message;
    };
    const Case cases[] = {
        {"789100031550", false,
         "O código de barras \"789100031550\" não é um EAN: deve ter 13 dígitos (EAN-13) ou 8 "
         "(EAN-8)."},
        {"78910003155070", false,
         "O código de barras \"78910003155070\" não é um EAN: deve ter 13 dígitos (EAN-13) ou 8 "
         "(EAN-8)."},
        {"78910003155A7", false,
         "O código de barras \"78910003155A7\" não é um EAN: deve ter somente dígitos."},
        {"7891000315508", false,
         "O código de barras \"7891000315508\" não é um EAN: o dígito verificador deveria ser 7."},
        {"96385075", false,
         "O código de barras \"96385075\" não é um EAN: o dígito verificador deveria ser 4."},
        {"7891000315507", true,
         "O código de barras \"7891000315507\" não é um EAN-8: deve ter 8 dígitos."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(eanError(c.code, c.ean8Only), c.message);
        try {
            // The result is not used: the call has to throw, and reaching the next line is the
            // failure.
            eanModules(c.code, c.ean8Only);
            ADD_FAILURE() << "accepted";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_EQ(eanError("7891000315507"), QString());
    EXPECT_EQ(eanError("96385074", true), QString());
}

TEST(Ean, DrawnToWholeModulesWithLongerGuardsAndTheDigitsUnder) {
    std::vector<FontSpec> arial{{"Arial", 9}};
    const QRectF area(16.5, 1, 27.25, 22);
    for (QString code : {"7891000315507", "96385074"}) {
        SCOPED_TRACE(code.toStdString());
        std::vector<Item> items = layoutBarcode(code, {}, area, 0, arial, "BarCode1");
        std::vector<const Item*> bars;
        QString digits;
        for (const Item& i : items) {
            EXPECT_EQ(i.name, "BarCode1");
            if (i.kind == Item::Box)
                bars.push_back(&i);
            else
                digits += i.text;
        }
        const bool ean8 = code.size() == 8;
        const int modules = ean8 ? 67 : 95, total = ean8 ? 67 : 95 + 7;
        // With the default spec the symbol fills the width: 27.25 mm over 102 modules is about
        // 0.267 mm for EAN-13, and over 67 about 0.407 mm for EAN-8. The 7 extra modules are the
        // leading digit's room.
        const double module = area.width() / total;
        EXPECT_EQ(modulesOf(bars, module), eanModules(code));
        // Centred in the area, EAN-13 leaving room for the leading digit on the left.
        EXPECT_NEAR(bars.front()->rect.left(), area.left() + (total - modules) * module, 1e-9);
        EXPECT_NEAR(bars.back()->rect.right(), area.right(), 1e-9);
        EXPECT_EQ(digits, code);
        // Guards (the first two bars, the centre's, the last two) reach below the data bars.
        const double data = bars[2]->rect.bottom();
        EXPECT_GT(bars.front()->rect.bottom(), data);
        EXPECT_GT(bars.back()->rect.bottom(), data);
        for (const Item& i : items)
            if (i.kind == Item::Text) {
                EXPECT_NEAR(i.rect.top(), data, 1e-9);
            }
    }
    // A module width of its own is kept, the symbol centred.
    BarcodeSpec spec;
    spec.module = 0.33;
    std::vector<Item> items = layoutBarcode("96385074", spec, QRectF(0, 0, 40, 20), 0, arial, "B");
    // 67 modules of 0.33 mm are 22.11 mm, which leaves 8.945 mm on either side of the 40 mm area.
    EXPECT_NEAR(items.front().rect.left(), (40 - 67 * 0.33) / 2, 1e-9);
    EXPECT_NEAR(items.front().rect.width(), 0.33, 1e-9);
    EXPECT_TRUE(layoutBarcode("  ", {}, area, 0, arial, "B").empty());  // blank: nothing drawn
}

TEST(Ean, AnInvalidCodeStopsThePreparation) {
    Report rep = Report::fromFile(test::layoutPath("EtiquetasPrecoA4355"));
    MemoryRowSource rows({"CODIGO", "DESCRICAO", "CODIGO_BARRAS", "UNIDADE", "PRECO_VENDA"});
    // The check digit is the only thing wrong with this row, so the message must come from the
    // barcode while the label is being prepared.
    rows.append({"1", "Produto", "7891000315508", "UN", db::Currency::fromUnits(5)});
    rep.bind("frxDBImpressao", &rows);
    try {
        prepare(rep);
        ADD_FAILURE() << "prepared";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.message(),
                  "O código de barras \"7891000315508\" não é um EAN: o dígito verificador "
                  "deveria ser 7.");
    }
    // The code is a valid EAN-13, refused here only because the spec asks for EAN-8.
    BarcodeSpec ean8;
    ean8.ean8Only = true;
    std::vector<FontSpec> fonts{FontSpec{}};
    EXPECT_THROW(layoutBarcode("7891000315507", ean8, QRectF(0, 0, 30, 20), 0, fonts, "B"),
                 LayoutError);
}
