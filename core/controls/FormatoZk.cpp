/*
 * Turns number, date and hour text into the program's written forms, or reports that it cannot.
 * formataNumero has leDecimal split the text, rounds the digit string with incrementa, groups it
 * with agrupaMilhares and adds sign and symbols last. leDecimal refuses the dots, "R$" and "%"
 * this output carries, so a formatted text must pass through somenteNumero before it is read
 * again. No call depends on an earlier one.
 */
#include "core/controls/FormatoZk.h"

#include <QDate>
#include <QRegularExpression>

namespace zk {
namespace {

struct Decimal {
    bool negativo = false;
    QString inteiro;  // no leading zeros; empty below 1
    QString fracao;
};

// Takes one leading sign, digits and a single comma; a second comma, a dot or an inner blank gives
// nothing, as does a text without digits. "-007,5" gives negativo, "7" and "5"; "0,5" leaves
// inteiro empty.
std::optional<Decimal> leDecimal(QString texto) {
    texto = texto.trimmed();
    Decimal d;
    qsizetype i = 0;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) d.negativo = texto[i++] == u'-';
    bool virgula = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u',' && !virgula) {
            virgula = true;
        } else if (c >= u'0' && c <= u'9') {
            (virgula ? d.fracao : d.inteiro) += c;
        } else {
            return std::nullopt;
        }
    }
    if (d.inteiro.isEmpty() && d.fracao.isEmpty()) return std::nullopt;
    qsizetype zeros = 0;
    while (zeros < d.inteiro.size() && d.inteiro[zeros] == u'0') ++zeros;
    d.inteiro.remove(0, zeros);
    return d;
}

// Adds one unit in the last place of a digit string; returns false when it grew a digit.
bool incrementa(QString& digitos) {
    // Trailing nines become 0 until a digit can take the carry: "129" becomes "130", while "99"
    // runs out of digits and becomes "100".
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] != u'9') {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return true;
        }
        digitos[i] = u'0';
    }
    digitos.prepend(u'1');
    return false;
}

QString agrupaMilhares(const QString& inteiro) {
    QString s;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        // A dot goes in wherever the digits still to come are a multiple of three: "1234567" gets
        // them at i = 1 and i = 4.
        if (i > 0 && (inteiro.size() - i) % 3 == 0) s += u'.';
        s += inteiro[i];
    }
    return s;
}

}  // namespace

// "-R$ 1.234,50" becomes "-1234,50", which leDecimal can read. A misplaced "-" is kept too, and
// leDecimal then refuses the text.
QString somenteNumero(const QString& texto) {
    QString s;
    for (QChar c : texto)
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'-') s += c;
    return s;
}

int digitosPadrao(EstiloNumero estilo) {
    return estilo == EstiloNumero::Porcentagem ? 10 : kMaximoDigitos;
}

std::optional<QString> formataNumero(const QString& texto, EstiloNumero estilo, int casas,
                                     int maximo) {
    const std::optional<Decimal> lido = leDecimal(texto);
    if (!lido) return std::nullopt;
    Decimal d = *lido;
    casas = qMax(casas, 0);
    if (maximo <= 0) maximo = digitosPadrao(estilo);

    // One rounding, at the field's decimals.
    QString fracao = d.fracao.leftJustified(casas + 1, u'0');
    // The padding to casas + 1 digits guarantees this index exists. Only the first dropped digit
    // decides: "1,005" at two decimals sees the 5 and gives "1,01".
    const bool sobe = fracao[casas] >= u'5';
    QString digitos = d.inteiro + fracao.left(casas);
    qsizetype tamanhoInteiro = d.inteiro.size();
    // A digit gained by the carry belongs to the integer part: "99,995" at two decimals goes from
    // "9999" to "10000", and the length 2 becomes 3, giving "100,00".
    if (sobe && !digitos.isEmpty() && !incrementa(digitos)) ++tamanhoInteiro;
    if (sobe && digitos.isEmpty()) {  // 0,5 with no decimals
        digitos = QStringLiteral("1");
        tamanhoInteiro = 1;
    }
    // Checked after rounding, since the carry can push a value over the limit: "99,995" is refused
    // when maximo is 2.
    if (tamanhoInteiro > maximo) return std::nullopt;

    QString inteiro = digitos.left(tamanhoInteiro);
    fracao = digitos.mid(tamanhoInteiro).leftJustified(casas, u'0');
    // Tested on the rounded digits so that "-0,001" at two decimals shows "0,00", without a minus.
    const bool zero = !digitos.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (inteiro.isEmpty()) inteiro = QStringLiteral("0");

    const bool agrupa = estilo == EstiloNumero::Numero || estilo == EstiloNumero::Moeda;
    QString corpo = agrupa ? agrupaMilhares(inteiro) : inteiro;
    if (casas > 0 && estilo != EstiloNumero::Codigo) corpo += u',' + fracao;
    const QString sinal = d.negativo && !zero ? QStringLiteral("-") : QString();
    switch (estilo) {
        case EstiloNumero::Moeda: return sinal + QStringLiteral("R$ ") + corpo;
        case EstiloNumero::Porcentagem: return sinal + corpo + u'%';
        case EstiloNumero::Numero:
        case EstiloNumero::Codigo: break;
    }
    return sinal + corpo;
}

QString maiorNumero(EstiloNumero estilo, int casas, int digitos) {
    if (digitos <= 0) digitos = digitosPadrao(estilo);
    QString texto(digitos, u'9');
    if (casas > 0) texto += u',' + QString(casas, u'9');
    // The text has exactly `casas` decimals, so nothing rounds up past the limit: Moeda with 2
    // decimals and 3 digits gives "R$ 999,99".
    return formataNumero(texto, estilo, casas, digitos).value_or(texto);
}

std::optional<QString> caractereForaDoBanco(const QString& texto) {
    // WIN1252 is Latin-1 with these in place of most of its control characters 0x80..0x9F.
    static const QString extras = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || extras.contains(texto[i])) continue;
        // An unpaired surrogate is returned alone, as one unit.
        const bool par =
            texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
        return texto.mid(i, par ? 2 : 1);
    }
    return std::nullopt;
}

QString textoZero(EstiloNumero estilo, int casas) {
    // Money has two decimals here whatever `casas` is, and no "R$".
    if (estilo == EstiloNumero::Moeda) return QStringLiteral("0,00");
    QString s = QStringLiteral("0");
    if (casas > 0) s += u',' + QString(casas, u'0');
    if (estilo == EstiloNumero::Porcentagem) s += u'%';
    return s;
}

bool dataValida(const QString& texto) {
    static const QRegularExpression formato(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = formato.match(texto);
    if (!m.hasMatch()) return false;
    const int ano = m.captured(3).toInt();
    // The pattern checks only the shape; QDate refuses days that do not exist, such as 31/02/2024.
    return ano >= 1 && QDate(ano, m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

QTime leHora(const QString& texto) {
    const QString t = texto.trimmed();
    // Each format is tried only when the one before failed: "9:05" is read by the second,
    // "9:05:30" by the third.
    QTime hora = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
    if (!hora.isValid()) hora = QTime::fromString(t, QStringLiteral("h:mm"));
    if (!hora.isValid()) hora = QTime::fromString(t, QStringLiteral("h:mm:ss"));
    return hora;
}

}  // namespace zk
