/*
 * Checks the document, barcode and amount-in-words functions by feeding them literal inputs,
 * mostly from tables of input and expected result. The functions share no state here, so tests and
 * table rows may run in any order. The validators answer false on malformed input, while the
 * EAN-13 digit calculation throws and the amount speller returns an error text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Validacoes.h"
#include "core/ValorExtenso.h"

using namespace core;

TEST(ValidaCPFCNPJ, TableOfDocuments) {
    // Length decides the kind: 11 characters without separators are a CPF and 14 a CNPJ, so 10 or
    // 12 digits fail. For 529982247 the weights 10 to 2 give 295, remainder 9 by 11, so the first
    // check digit is 11 - 9 = 2; with it, weights 11 to 2 give 347, remainder 6, so the second is
    // 5.
    const std::pair<const char*, bool> casos[] = {
        {"529.982.247-25", true},
        {"52998224725", true},
        {"529.982.247-24", false},
        {"111.111.111-11", false},  // equal digits pass the check-digit rule but are refused
        {"11111111111", false},
        {"00000000000", false},
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"11.222.333/0001-80", false},
        {"12.ABC.345/01DE-35", true},  // alphanumeric CNPJ
        {"12.abc.345/01de-35", true},
        {"12.ABC.345/01DE-36", false},
        {"11111111111111", false},
        {"", false},
        {"5299822472", false},
        {"529982247250", false},
    };
    for (const auto& [texto, valido] : casos)
        EXPECT_EQ(ValidaCPFCNPJ(QString::fromUtf8(texto)), valido) << texto;
}

TEST(ValidaCPF, LettersAreInvalidNotErrors) {
    EXPECT_TRUE(ValidaCPF(QStringLiteral("52998224725")));
    EXPECT_FALSE(ValidaCPF(QStringLiteral("5299822472A")));
    EXPECT_FALSE(ValidaCPF(QStringLiteral("A2998224725")));
    EXPECT_FALSE(ValidaCPF(QStringLiteral("529.982.247-25")));  // separators are the caller's
}

TEST(ValidaCNPJ, TrimsAndRefusesLettersInTheCheckDigits) {
    // Surrounding spaces and lower case are accepted. The refused texts below have a letter as a
    // check digit, a symbol in the body, and 13 characters instead of 14.
    EXPECT_TRUE(ValidaCNPJ(QStringLiteral("  12abc34501de35 ")));
    EXPECT_FALSE(ValidaCNPJ(QStringLiteral("12ABC34501DE3A")));
    EXPECT_FALSE(ValidaCNPJ(QStringLiteral("12ABC34501D*35")));
    EXPECT_FALSE(ValidaCNPJ(QStringLiteral("1122233300018")));
}

// Plain Unicode upper-casing before the check would turn all three foreign texts into the valid
// 12SSI34501DE40. The one with U+00DF has only 13 characters and would even grow to the right
// length.
TEST(ValidaCNPJ, OnlyAsciiLettersCount) {
    EXPECT_TRUE(ValidaCNPJ(QStringLiteral("12SSI34501DE40")));
    EXPECT_TRUE(ValidaCNPJ(QStringLiteral("12ssi34501de40")));
    // Letters whose Unicode capitals are S, I or SS.
    for (const char* t : {"12\u017FSI34501DE40", "12SS\u013134501DE40", "12\u00DFI34501DE40"})
        EXPECT_FALSE(ValidaCNPJ(QString::fromUtf8(t))) << t;
}

TEST(ValidaEAN, Ean13AndEan8) {
    // Padded with five zeros, 96385074 has a weighted sum of 86 over its first twelve digits, so
    // its check digit is 90 - 86 = 4.
    const std::pair<const char*, bool> casos[] = {
        {"7891000315507", true},
        {"7891000315508", false},
        {" 7891000315507 ", true},
        {"4006381333931", true},
        {"0000000000000", true},  // sum ends in 0, last digit 0
        {"96385074", true},       // EAN-8, read as if five zeros came first
        {"96385075", false},
        {"789100031550", false},  // 12 digits
        {"", false},
        {"78910003155X7", false},  // a letter is no EAN, and no error
        {"789100031550X", false},
    };
    for (const auto& [texto, valido] : casos)
        EXPECT_EQ(ValidaEAN(QString::fromUtf8(texto)), valido) << texto;
}

TEST(CalculaDigitoEAN13, CheckDigitOfTwelveDigits) {
    EXPECT_EQ(CalculaDigitoEAN13(QStringLiteral("000000000000")), "0");
    // Weights 1 and 3 alternate from the left: the sum is 73, and 80 - 73 = 7.
    EXPECT_EQ(CalculaDigitoEAN13(QStringLiteral("789100031550")), "7");
    EXPECT_EQ(CalculaDigitoEAN13(QStringLiteral("400638133393")), "1");
    EXPECT_THROW(CalculaDigitoEAN13(QStringLiteral("12345")), std::runtime_error);
}

TEST(GeraCodigoBarrasInterno, ValidInStoreEan13) {
    for (int i = 0; i < 200; ++i) {
        const QString codigo = GeraCodigoBarrasInterno();
        ASSERT_EQ(codigo.size(), 13);
        ASSERT_TRUE(codigo.startsWith(u'2')) << codigo.toStdString();
        ASSERT_TRUE(ValidaEAN(codigo)) << codigo.toStdString();
        // mid(1, 11) takes the digits between the leading 2 and the check digit, 1 + 11 + 1 = 13
        // in all.
        ASSERT_LE(codigo.mid(1, 11).toLongLong(), 1'215'752'190);
    }
}

TEST(RetornaValorExtenso, AmountsInWords) {
    // A comma joins the groups of three digits, and "de" appears only when nothing follows the
    // millions or higher. Half cents go to the even neighbour: 12.5 becomes 12 and 13.5 becomes
    // 14. Too large an amount yields the error text, not an exception.
    const std::pair<double, const char*> casos[] = {
        {0, "zero"},
        {1, "um real"},
        {2, "dois reais"},
        {100, "cem reais"},
        {101, "cento e um reais"},
        {110, "cento e dez reais"},
        {999, "novecentos e noventa e nove reais"},
        {1000, "um mil reais"},
        {1001, "um mil, um real"},
        {2000, "dois mil reais"},
        {2345.67, "dois mil, trezentos e quarenta e cinco reais e sessenta e sete centavos"},
        {100100, "cem mil, cem reais"},
        {1000000, "um milhão de reais"},
        {2000000, "dois milhões de reais"},
        {1000001, "um milhão, um real"},
        {1001000, "um milhão, um mil reais"},
        {3000000000, "três bilhões de reais"},
        {1000000000000, "um trilhão de reais"},
        {0.01, "um centavo"},
        {0.15, "quinze centavos"},
        {0.2, "vinte centavos"},
        {0.99, "noventa e nove centavos"},
        {1.01, "um real e um centavo"},
        {1000000.5, "um milhão de reais e cinquenta centavos"},
        {0.125, "doze centavos"},  // half to even
        {0.135, "quatorze centavos"},
        {0.999, "um real"},  // cents that round to 100 carry into the reais
        {0.001, "zero"},
        {-5, "menos cinco reais"},
        {999999999999999,
         "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, novecentos "
         "e noventa e nove milhões, novecentos e noventa e nove mil, novecentos e noventa e nove "
         "reais"},
        {1000000000000000, "Erro: valor superior a 999 trilhões."},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(RetornaValorExtenso(valor), QString::fromUtf8(texto)) << valor;
}

TEST(RetornaValorExtenso, ExactAmountsSpellTheSame) {
    // fromScaled() counts ten-thousandths: 23456700 is 2345.67, 1250 is 0.125 and rounds to 12
    // cents, and 9999 is 0.9999, whose cents round to 100 and carry into one real.
    EXPECT_EQ(RetornaValorExtenso(db::Currency::fromScaled(23456700)),
              "dois mil, trezentos e quarenta e cinco reais e sessenta e sete centavos");
    EXPECT_EQ(RetornaValorExtenso(db::Currency::fromScaled(1250)), "doze centavos");
    EXPECT_EQ(RetornaValorExtenso(db::Currency::fromScaled(9999)), "um real");
    EXPECT_EQ(RetornaValorExtenso(db::Currency()), "zero");
    EXPECT_EQ(RetornaValorExtenso(db::Currency::fromUnits(1000000000001)),
              QStringLiteral("um trilhão, um real"));
}
