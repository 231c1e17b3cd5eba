/*
 * Spells an amount of money in words. Both public overloads strip the sign, split the amount into
 * whole reais and cents, and hand those to porExtenso, which walks the whole part in groups of
 * three digits from the lowest up. The sign is put back as a word at the end. The tables are
 * indexed directly by digit or group, so the range checks must come before any lookup.
 */
#include "core/ValorExtenso.h"

#include <QStringList>
#include <cmath>

namespace core {

namespace {

const char* const kUnidades[] = {"",       "um",        "dois",      "três",    "quatro",
                                 "cinco",  "seis",      "sete",      "oito",    "nove",
                                 "dez",    "onze",      "doze",      "treze",   "quatorze",
                                 "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
// The first two entries stay empty because numbers below 20 are taken whole from kUnidades.
const char* const kDezenas[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[] = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
// Indexed by the group's position. The limit below leaves at most five groups, so index 4 is the
// last one reached.
const char* const kEscalaSingular[] = {"", "mil", "milhão", "bilhão", "trilhão"};
const char* const kEscalaPlural[] = {"", "mil", "milhões", "bilhões", "trilhões"};

constexpr qint64 kLimite = 1'000'000'000'000'000;  // 16 digits

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// 1..99 in words.
QString dezenasPorExtenso(int n) {
    if (n < 20) return u8(kUnidades[n]);
    QString r = u8(kDezenas[n / 10]);
    if (n % 10 != 0) r += QStringLiteral(" e ") + u8(kUnidades[n % 10]);
    return r;
}

// 1..999 in words.
QString grupoPorExtenso(int g) {
    if (g == 100) return QStringLiteral("cem");
    QStringList partes;
    if (g >= 100) partes << u8(kCentenas[g / 100]);
    if (g % 100 != 0) partes << dezenasPorExtenso(g % 100);
    return partes.join(QStringLiteral(" e "));
}

QString porExtenso(qint64 inteiro, int centavos) {
    if (centavos >= 100) {  // 0.999 rounds to a whole real
        inteiro += centavos / 100;
        centavos %= 100;
    }
    // Tested after the carry from the cents, so that a carried real counts towards the limit too.
    if (inteiro >= kLimite) return QStringLiteral("Erro: valor superior a 999 trilhões.");
    if (inteiro == 0 && centavos == 0) return QStringLiteral("zero");

    QString r;
    bool singular = false;
    bool algoAteMil = false;
    qint64 resto = inteiro;
    // For 2345 the first pass gives 345 and the second gives 2, whose words "dois mil" go in front
    // of those already in r.
    for (int indice = 0; resto > 0; ++indice, resto /= 1000) {
        const int g = int(resto % 1000);
        if (g != 0) {
            QString palavras = grupoPorExtenso(g);
            if (indice > 0)
                palavras += u' ' + u8(g == 1 ? kEscalaSingular[indice] : kEscalaPlural[indice]);
            else if (g == 1)
                singular = true;
            r = r.isEmpty() ? palavras : palavras + QStringLiteral(", ") + r;
        }
        // Stops following r after the thousands: 2,000,000 leaves it false and ends in "de reais",
        // 2,000,500 leaves it true and ends in "reais".
        if (indice <= 1) algoAteMil = !r.isEmpty();
    }
    if (!r.isEmpty()) {
        if (singular)
            r += QStringLiteral(" real");
        else if (algoAteMil)
            r += QStringLiteral(" reais");
        else
            r += QStringLiteral(" de reais");  // exact millions and above
    }
    if (centavos != 0) {
        if (!r.isEmpty()) r += QStringLiteral(" e ");
        r += centavos == 1 ? QStringLiteral("um centavo")
                           : dezenasPorExtenso(centavos) + QStringLiteral(" centavos");
    }
    return r;
}

// An amount such as -0.001 rounds to "zero" and must not read as minus zero.
QString negativo(const QString& palavras) {
    return palavras == QStringLiteral("zero") ? palavras : QStringLiteral("menos ") + palavras;
}

}  // namespace

QString RetornaValorExtenso(double valor) {
    // Must precede the cast to qint64, which is undefined for NaN, infinity or a value out of
    // range.
    if (!std::isfinite(valor) || std::fabs(valor) >= double(kLimite))
        return QStringLiteral("Erro: valor superior a 999 trilhões.");
    if (valor < 0) return negativo(RetornaValorExtenso(-valor));
    const double inteiro = std::trunc(valor);
    // Can give 100, as for 0.999; porExtenso carries it into the reais.
    const int centavos = int(std::nearbyint((valor - inteiro) * 100));  // ties to even
    return porExtenso(qint64(inteiro), centavos);
}

QString RetornaValorExtenso(db::Currency valor) {
    if (valor < db::Currency()) return negativo(RetornaValorExtenso(-valor));
    const qint64 centavosTotais = valor.mantissa(2, db::Rounding::HalfEven);
    return porExtenso(centavosTotais / 100, int(centavosTotais % 100));
}

}  // namespace core
