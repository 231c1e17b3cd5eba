/*
 * Pins down the text, number, date and instalment helpers by feeding them literal input and
 * comparing the exact result. The cases are mostly tables run in a loop, with the input attached
 * to a failure so that the row can be found. Refusals are compared by their full message, which
 * erroDe turns from an exception into a string. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/Funcoes.h"

using namespace core;

namespace {

// Returns the message of the std::runtime_error thrown by f, or a marker that matches no expected
// message when f returns normally. An exception of another type passes through and fails the test.
QString erroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("<sem erro>");
}

}  // namespace

// The code is trimmed before it is padded, so formatting an already formatted code gives the same
// text. Blank input becomes empty rather than 15 spaces, and the 16-letter code comes back whole.
TEST(FormataCodigoProduto, AlignsRightIn15WithoutCutting) {
    EXPECT_EQ(FormataCodigoProduto(QStringLiteral("  123 ")), QString(12, u' ') + "123");
    EXPECT_EQ(FormataCodigoProduto(QStringLiteral("     ")), QString());
    EXPECT_EQ(FormataCodigoProduto(QStringLiteral("ABCDEFGHIJKLMNOP")), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(FormataCodigoProduto(QString(12, u' ') + "123"), QString(12, u' ') + "123");
}

TEST(ConverteTexto, ReadsNumbersTheBrazilianWay) {
    struct Caso {
        const char* texto;
        double valor;
        // The currency result as an integer count of ten-thousandths, so the comparison is exact:
        // 1234,56 is 12345600.
        qint64 dezMilesimos;
        // The integer reader follows rules of its own: it drops dots wherever they stand (10.5
        // gives 105, 1.5000 gives 15000) and yields 0 when there is a comma, a currency sign or a
        // value out of range.
        int inteiro;
    };
    const Caso casos[] = {
        {"R$ 1.234,56", 1234.56, 12345600, 0},
        {"12,5 %", 12.5, 125000, 0},
        {"-3,00", -3, -30000, 0},
        {"10.5", 0, 0, 105},  // a dot is never a decimal point, nor dropped out of place
        {"1.000", 1000, 10000000, 1000},
        {"1.500,50", 1500.5, 15005000, 0},
        {"2.500", 2500, 25000000, 2500},
        {"R$ 12.345.678,9", 12345678.9, 123456789000, 0},
        {"-R$ 5,00", -5, -50000, 0},
        {"R$ -5,00", -5, -50000, 0},
        {"1,500,50", 0, 0, 0},
        {"1.5000", 0, 0, 15000},
        {"12.34.567", 0, 0, 1234567},
        {"-R$ -5", 0, 0, 0},
        {"-42", -42, -420000, -42},
        {",5", 0.5, 5000, 0},
        {"5,", 5, 50000, 0},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"-", 0, 0, 0},
        {",", 0, 0, 0},
        {"1,2,3", 0, 0, 0},
        {"5-", 0, 0, 0},
        {"--5", 0, 0, 0},
        {"1,23456", 1.23456, 12346, 0},  // currency keeps four decimals, half to even
        {"1,23445", 1.23445, 12344, 0},
        {"99999999999", 99999999999, 999999999990000, 0},  // too big for an integer
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        SCOPED_TRACE(c.texto);
        EXPECT_DOUBLE_EQ(ConverteTextoFloat(t), c.valor);
        EXPECT_EQ(ConverteTextoMoeda(t).scaled(), c.dezMilesimos);
        EXPECT_EQ(ConverteTextoInteiro(t), c.inteiro);
    }
    // The sign and the decimal comma survive; the currency sign, spaces, thousands dot and percent
    // sign go.
    EXPECT_EQ(RemoveFormatacaoNumero(QStringLiteral("R$ -1.234,56 %")), "-1234,56");
    // Nothing read is told apart from zero.
    EXPECT_EQ(LeValor(QStringLiteral("R$ 0,00")), db::Currency());
    // ConverteTextoMoeda gives 0 for text like this, so a caller that must tell a bad entry from a
    // typed zero needs LeValor.
    for (const char* t : {"", "abc", "1,500,50", "2.5", "1.2.3"})
        EXPECT_EQ(LeValor(QString::fromLatin1(t)), std::nullopt) << t;
}

TEST(CompletaZerosEsquerda, PadsButNeverCuts) {
    EXPECT_EQ(CompletaZerosEsquerda(7, 3), "007");
    EXPECT_EQ(CompletaZerosEsquerda(1234, 3), "1234");
    EXPECT_EQ(CompletaZerosEsquerda(0, 2), "00");
}

// Single-digit days and months and surrounding spaces are accepted, but the year needs four
// digits. 29/02 passes for 2024 and fails for 2023, and an input mask left blank is not a date.
TEST(ValidaData, AcceptsOnlyExistingDatesInDayMonthYear) {
    EXPECT_TRUE(ValidaData(QStringLiteral("29/02/2024")));
    EXPECT_TRUE(ValidaData(QStringLiteral("1/2/2023")));
    EXPECT_TRUE(ValidaData(QStringLiteral(" 31/12/2023 ")));
    for (const char* t : {"31/02/2024", "29/02/2023", "2024-02-29", "12/31/2023", "  /  /    ", "",
                          "01/01", "01/01/2023/1", "aa/01/2023", "01/01/23"})
        EXPECT_FALSE(ValidaData(QString::fromUtf8(t))) << t;
}

TEST(RemoveAcentos, ReplacesOnlyTheListedLetters) {
    EXPECT_EQ(RemoveAcentos(QStringLiteral("Ação Única")), "Acao Unica");
    EXPECT_EQ(RemoveAcentos(QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ")),
              "aaeouaoaeioucuAAEOUAOAEIOUCU");
    // Grave e, i, o and u and the circumflex i are outside the list and must come back untouched.
    EXPECT_EQ(RemoveAcentos(QStringLiteral("èìòùî")), QStringLiteral("èìòùî"));
}

TEST(ExtraiDigitos, FiltersCharacters) {
    EXPECT_EQ(ExtraiDigitos(QStringLiteral("(11) 9876-5432")), "1198765432");
    // Accented letters count as neither letters nor digits here, so they are dropped instead of
    // being reduced to their base letter.
    EXPECT_EQ(ExtraiAlfanumericos(QStringLiteral("12.ABC/0001-xyz é")), "12ABC0001xyz");
    EXPECT_EQ(FiltraAlfanumericos(QStringLiteral("AB.12-ç")), "AB12");
}

TEST(RetornaNomeMes, NamesAndFallbacks) {
    EXPECT_EQ(RetornaNomeMes(1), "Janeiro");
    EXPECT_EQ(RetornaNomeMes(3), QStringLiteral("Março"));
    EXPECT_EQ(RetornaNomeMes(12), "Dezembro");
    // Out-of-range months fall back to January here, while RetornaNomeMesOuVazio returns an empty
    // string for the same input.
    EXPECT_EQ(RetornaNomeMes(13), "Janeiro");
    EXPECT_EQ(RetornaNomeMes(0), "Janeiro");
    EXPECT_EQ(RetornaNomeMesOuVazio(13), QString());
    EXPECT_EQ(RetornaNomeMesOuVazio(0), QString());
    EXPECT_EQ(RetornaNomeMesOuVazio(6), "Junho");
}

TEST(RetornaFormatoQuantidade, PatternPerDecimalPlaces) {
    EXPECT_EQ(RetornaFormatoQuantidade(0), "%2.0n");
    EXPECT_EQ(RetornaFormatoQuantidade(2), "%2.2n");
    EXPECT_EQ(RetornaFormatoQuantidade(3), "%2.3n");
    // An unsupported number of places gives an empty pattern, not the nearest one.
    EXPECT_EQ(RetornaFormatoQuantidade(4), QString());
    EXPECT_EQ(RetornaFormatoQuantidade(-1), QString());
}

// Each number is padded to three digits, 999 is the highest accepted, and an instalment may equal
// the total, as in 001/001.
TEST(FormataParcela, NormalisesOrRefusesWithTheReason) {
    EXPECT_EQ(FormataParcela(QStringLiteral("2/10")), "002/010");
    EXPECT_EQ(FormataParcela(QStringLiteral(" 999/999 ")), "999/999");
    EXPECT_EQ(FormataParcela(QStringLiteral("001/1")), "001/001");
    // The wording depends on which check fails first: blank text, then the number of slashes, then
    // each side as a number, then the ranges. 1000/1000 breaks both upper limits and reports the
    // instalment, so that limit is tested before the total's.
    const std::pair<const char*, const char*> erros[] = {
        {"  ", "A parcela está vazia, deve ser preenchida no formato 001/001."},
        {"1/2/3", "A parcela deve ser no formato 001/001."},
        {"12", "A parcela deve ser no formato 001/001."},
        {"a/2", "A parcela deve ser formato 001/001."},
        {"/2", "A parcela deve ser formato 001/001."},
        {"1/b", "A parcela deve estar no formato 001/001."},
        {"0/2", "A parcela deve ser maior que 0."},
        {"-1/2", "A parcela deve ser maior que 0."},
        {"1/0", "O total de parcelas deve ser maior que 0."},
        {"1000/1000", "A parcela deve ser menor que 999."},
        {"1/1000", "O valor total de parcelas deve ser menor que 999."},
        {"3/2", "A parcela deve ser menor que o número total de parcelas."},
    };
    for (const auto& [texto, mensagem] : erros)
        EXPECT_EQ(erroDe([&] { FormataParcela(QString::fromUtf8(texto)); }),
                  QString::fromUtf8(mensagem))
            << texto;
}

TEST(RetornaNomeComputador, GivesTheHostName) {
    EXPECT_FALSE(RetornaNomeComputador().isEmpty());
}

TEST(GeraMD5, UpperHexOfSevenBitText) {
    EXPECT_EQ(GeraMD5(QString()), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(GeraMD5(QStringLiteral("abc")), "900150983CD24FB0D6963F7D28E17F72");
    // Non-ASCII characters are hashed as "?", so these collide on purpose.
    EXPECT_EQ(GeraMD5(QStringLiteral("senhaé")), GeraMD5(QStringLiteral("senha?")));
    EXPECT_EQ(GeraMD5(QStringLiteral("açã")), GeraMD5(QStringLiteral("a??")));
    // The last character takes two UTF-16 units in a QString but must become a single "?", so the
    // replacement works on whole characters, not on units.
    EXPECT_EQ(GeraMD5(QString::fromUtf8("x\xF0\x9F\x98\x80")), GeraMD5(QStringLiteral("x?")));
}
