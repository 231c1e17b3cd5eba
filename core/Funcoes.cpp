/*
 * Turns typed text into numbers, dates and codes, and words the messages for input that is
 * refused. Amounts pass through NormalizaNumero, which reduces the accepted spellings to one plain
 * form; LeValor then reports text that is no number as nothing, while the ConverteTexto functions
 * turn it into zero. The message builders share NoCampo and NomeCaractere, so a field or character
 * is named alike in several sentences. Nothing is kept between calls except constant tables, so
 * the functions can be called in any order.
 */
#include "core/Funcoes.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <stdexcept>

#include "core/Recusa.h"

namespace core {

namespace {

// Throws a plain std::runtime_error, not a Recusa. The text travels as UTF-8, so whoever reads
// what() must decode it as such to keep the accents.
[[noreturn]] void falha(const QString& mensagem) {
    throw std::runtime_error(mensagem.toStdString());
}

bool ehLetraAscii(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Integer text as the conversion of the program reads it: optional leading minus, digits only.
bool converteInteiro(const QString& texto, int& valor) {
    // Outer spaces are dropped here, which lets FormataParcela accept "1 / 3" as well as "1/3".
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    // The check comes before toInt because toInt alone would also take a leading "+". A lone "-"
    // fails on the size test.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!EhDigito(t[i]) && !(t[i] == u'-' && i == 0 && t.size() > 1)) return false;
    bool ok = false;
    // An out-of-range number leaves `ok` false and `valor` at 0, so callers must look at the
    // result, not at `valor`.
    valor = t.toInt(&ok, 10);
    return ok;
}

// UTF-8 bytes, indexed by month minus one; RetornaNomeMesOuVazio checks the range before reading.
const char* const kMeses[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                              "Maio",     "Junho",     "Julho",    "Agosto",
                              "Setembro", "Outubro",   "Novembro", "Dezembro"};

}  // namespace

// Pads on the left with spaces to 15 characters: "123" gets 12 spaces before it. An empty or blank
// code stays empty instead of becoming 15 spaces.
QString FormataCodigoProduto(const QString& codigo) {
    const QString t = codigo.trimmed();
    if (t.isEmpty()) return t;
    return t.rightJustified(15, u' ');  // rightJustified does not cut without truncate=true
}

// Filters without validating: "R$ -1.500,50" gives "-1500,50", but "1-2" also comes through as it
// is. The caller still has to parse the result.
QString RemoveFormatacaoNumero(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (EhDigito(c) || c == u',' || c == u'-') r += c;
    return r;
}

std::optional<QString> NormalizaNumero(const QString& texto) {
    // Dots are accepted only as complete thousands groups, so "1.500" is 1500 while "1.50" and
    // "1234.567" are refused rather than read as decimals. The digits may be missing on either
    // side of the comma, and a closing "%" is dropped.
    static const QRegularExpression numero(
        QStringLiteral("^\\s*(-?)\\s*(?:R\\$)?\\s*(-?)\\s*([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]*)(?:,(["
                       "0-9]*))?\\s*%?\\s*$"));
    const QRegularExpressionMatch m = numero.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    // One sign, before or after "R$".
    if (!m.captured(1).isEmpty() && !m.captured(2).isEmpty()) return std::nullopt;
    const QString inteiro = m.captured(3).remove(u'.'), fracao = m.captured(4);
    // The pattern lets both digit groups be empty, so blank text, "-" or "R$" gets this far and is
    // refused here.
    if (inteiro.isEmpty() && fracao.isEmpty()) return std::nullopt;
    // The result has an optional sign, at least one whole digit and no dots: ",5" becomes "0,5",
    // "R$ -1.500,50" becomes "-1500,50" and "1500," becomes "1500".
    QString r = m.captured(1) + m.captured(2) + (inteiro.isEmpty() ? QStringLiteral("0") : inteiro);
    if (!fracao.isEmpty()) r += u',' + fracao;
    return r;
}

// Gives nothing for text NormalizaNumero refuses, so a caller can tell a typed zero from text that
// is no number. ConverteTextoMoeda gives up that distinction.
std::optional<db::Currency> LeValor(const QString& texto) {
    const std::optional<QString> t = NormalizaNumero(texto);
    if (!t) return std::nullopt;
    return db::Currency::parse(*t);
}

namespace {

// "no campo "Entrada"", or "nesse campo" when no name is known.
QString NoCampo(const QString& campo) {
    return campo.isEmpty() ? QStringLiteral("nesse campo")
                           : QStringLiteral("no campo \"%1\"").arg(campo);
}

}  // namespace

QString MensagemValorInvalido(const QString& campo, bool inteiro) {
    // A code or count has no cents to speak of.
    if (inteiro)
        return QStringLiteral(
                   "O valor digitado %1 não é um número válido. Digite somente números, "
                   "sem vírgula (por exemplo 1500).")
            .arg(NoCampo(campo));
    return QStringLiteral(
               "O valor digitado %1 não é um número válido. Digite somente números, com vírgula "
               "antes dos centavos e, se quiser, ponto entre os milhares (por exemplo 1.500,50).")
        .arg(NoCampo(campo));
}

QString MensagemValorMaximo(const QString& campo, const QString& maior) {
    // Both texts go in through one arg call, so a "%2" inside the field's name is not mistaken for
    // the marker of the limit.
    return QStringLiteral("O valor digitado não cabe %1: o maior valor aceito é %2.")
        .arg(NoCampo(campo), maior);
}

QString MensagemValorNegativo(const QString& campo) {
    return QStringLiteral("O valor digitado %1 não pode ser negativo.").arg(NoCampo(campo));
}

QString MensagemValorMinimo(const QString& campo, const QString& menor) {
    return QStringLiteral("O valor digitado %1 é menor que o menor valor aceito, %2.")
        .arg(NoCampo(campo), menor);
}

// Zero passes; only a value below it throws.
void RecusaNegativo(db::Currency valor, const QString& campo) {
    if (valor < db::Currency()) throw Recusa(MensagemValorNegativo(campo));
}

// Refuses instead of rounding silently: a value that changes when rounded to `casas` decimals
// holds more than the column can. With 2 places, 1,23 passes and 1,235 throws.
void RecusaForaDaEscala(db::Currency valor, int casas, const QString& campo) {
    if (valor.rounded(casas, db::Rounding::HalfAwayFromZero) == valor) return;
    // Every decimal the value holds, not what a column of `casas` would show.
    QString texto = valor.toString(4, true);
    while (texto.endsWith(u'0')) texto.chop(1);
    const QString limite = casas == 0   ? QStringLiteral("casas decimais")
                           : casas == 1 ? QStringLiteral("mais de 1 casa decimal")
                                        : QStringLiteral("mais de %1 casas decimais").arg(casas);
    throw Recusa(QStringLiteral("O valor %1 %2 tem %3 e não foi gravado.")
                     .arg(texto, NoCampo(campo), limite));
}

QString MensagemTeclaRecusada(const QString& campo, const QString& caractere,
                              const QString& aceita) {
    // An empty `aceita` selects the sentence about negative values, in which `caractere` is not
    // used.
    const QString nome = campo.isEmpty() ? QStringLiteral("Este campo")
                                         : QStringLiteral("O campo \"%1\"").arg(campo);
    if (aceita.isEmpty())
        return QStringLiteral("%1 não aceita valor negativo: o \"-\" não foi digitado.").arg(nome);
    return QStringLiteral("%1 aceita %2: %3 não foi digitado.")
        .arg(nome, aceita, NomeCaractere(caractere));
}

QString MensagemTextoRecusado(const QString& campo, const QString& texto, bool colado) {
    const QString nome = campo.isEmpty() ? QStringLiteral("Este campo")
                                         : QStringLiteral("O campo \"%1\"").arg(campo);
    // A space around a number passes some fields: the character to name is another, if any.
    QString fora, espaco;
    // Walks whole code points, so a character stored as a surrogate pair is named complete. The
    // first one that is neither digit nor space wins: "1 2a" names "a", while "1 2" falls back to
    // the space.
    for (const char32_t c : texto.toUcs4()) {
        if (c >= U'0' && c <= U'9') continue;
        if (!QChar::isSpace(c)) {
            fora = QString::fromUcs4(&c, 1);
            break;
        }
        if (espaco.isEmpty()) espaco = QString::fromUcs4(&c, 1);
    }
    if (fora.isEmpty()) fora = espaco;
    const QString aceita = QStringLiteral("somente números");
    if (!fora.isEmpty() && !colado) return MensagemTeclaRecusada(campo, fora, aceita);
    if (!fora.isEmpty())
        return QStringLiteral("%1 aceita %2: o texto com %3 não foi colado.")
            .arg(nome, aceita, NomeCaractere(fora));
    // Reached only when the text is all digits or empty, so what remains to report is its length.
    return QStringLiteral("%1 não comporta tantos números: \"%2\" não foi %3.")
        .arg(nome, texto, colado ? QStringLiteral("colado") : QStringLiteral("digitado"));
}

QString MensagemHoraInvalida() {
    return QStringLiteral("Hora inválida, o horário deve estar no formato 00:00");
}

QString MensagemCaractereInvalido(const QString& campo, const QString& caractere) {
    const QString onde = campo.isEmpty() ? QStringLiteral("O texto digitado")
                                         : QStringLiteral("O campo \"%1\"").arg(campo);
    return QStringLiteral(
               "%1 contém o caractere %2, que o banco de dados não consegue guardar. "
               "Apague-o ou troque-o por outro.")
        .arg(onde, NomeCaractere(caractere));
}

QString NomeCaractere(const QString& caractere) {
    // A mark that shows nothing (a direction mark, a zero-width space) is named by its code, or
    // the clerk would read "".
    const uint codigo = caractere.isEmpty() ? 0 : caractere.toUcs4().value(0);
    const QChar::Category cat = QChar::category(char32_t(codigo));
    const bool invisivel = QChar::isSpace(char32_t(codigo)) || cat == QChar::Other_Format ||
                           cat == QChar::Other_Control || cat == QChar::Mark_NonSpacing ||
                           cat == QChar::Mark_Enclosing || cat == QChar::Other_NotAssigned;
    // The code is padded to at least four hexadecimal digits: a tab reads U+0009, a zero-width
    // space U+200B.
    return invisivel ? QStringLiteral("invisível U+%1")
                           .arg(QString::number(codigo, 16).toUpper().rightJustified(4, u'0'))
                     : u'"' + caractere + u'"';
}

// Builds a LIKE pattern that finds the text anywhere. Wildcards in the text and the backslash
// itself are escaped so they match literally: "10%" becomes "%10\%%". An empty text gives "%%",
// which matches every non-null value.
QString PadraoContem(const QString& texto) {
    QString r;
    r.reserve(texto.size() + 2);
    r += u'%';
    for (QChar c : texto) {
        if (c == u'%' || c == u'_' || c == u'\\') r += u'\\';
        r += c;
    }
    r += u'%';
    return r;
}

double ConverteTextoFloat(const QString& texto) {
    const std::optional<QString> t = NormalizaNumero(texto);
    if (!t) return 0;
    bool ok = false;
    const double v = QString(*t).replace(u',', u'.').toDouble(&ok);
    return ok ? v : 0;
}

db::Currency ConverteTextoMoeda(const QString& texto) {
    return LeValor(texto).value_or(db::Currency());
}

// Half a cent moves away from zero, for negative values too: 2,345 becomes 2,35 and -2,345 becomes
// -2,35.
db::Currency ConverteTextoReais(const QString& texto) {
    return ConverteTextoMoeda(texto).rounded(2, db::Rounding::HalfAwayFromZero);
}

// More lenient than NormalizaNumero about stray characters: "12 un" gives 12 and "1.500" gives
// 1500. The comma survives the filter, so "1,5" fails the conversion and gives 0, as does a number
// too large for int.
int ConverteTextoInteiro(const QString& texto) {
    int v = 0;
    return converteInteiro(RemoveFormatacaoNumero(texto), v) ? v : 0;
}

// `largura` is a minimum: 7 in width 3 gives "007", but 1234 stays whole.
QString CompletaZerosEsquerda(qint64 numero, int largura) {
    return QString::number(numero).rightJustified(largura, u'0');
}

// Day and month may have one or two digits, the year must have four: "1/2/2024" passes, "1/2/24"
// does not.
bool ValidaData(const QString& texto) {
    const QStringList partes = texto.trimmed().split(u'/');
    if (partes.size() != 3) return false;
    const auto soDigitos = [](const QString& s, int min, int max) {
        if (s.size() < min || s.size() > max) return false;
        for (QChar c : s)
            if (!EhDigito(c)) return false;
        return true;
    };
    if (!soDigitos(partes[0], 1, 2) || !soDigitos(partes[1], 1, 2) || !soDigitos(partes[2], 4, 4))
        return false;
    // QDate takes year, month, day and knows the calendar, so "29/02/2023" is refused here
    // although its shape is right.
    return QDate(partes[2].toInt(), partes[1].toInt(), partes[0].toInt()).isValid();
}

QString RemoveAcentos(const QString& texto) {
    // The two strings are read in parallel by position, so a letter added to one needs its
    // replacement at the same index in the other. A letter absent from `com` is left as it is.
    static const QString com = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString sem = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString r = texto;
    for (QChar& c : r) {
        const qsizetype i = com.indexOf(c);
        if (i >= 0) c = sem[i];
    }
    return r;
}

QString ExtraiDigitos(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (EhDigito(c)) r += c;
    return r;
}

// Accented letters are dropped, not replaced: "Ação 1" gives "Ao1". Call RemoveAcentos first to
// keep their base letters.
QString ExtraiAlfanumericos(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (EhDigito(c) || ehLetraAscii(c)) r += c;
    return r;
}

QString FiltraAlfanumericos(const QString& texto) {
    return ExtraiAlfanumericos(texto);
}

QString RetornaNomeMesOuVazio(int mes) {
    if (mes < 1 || mes > 12) return {};
    return QString::fromUtf8(kMeses[mes - 1]);
}

// A month outside 1 to 12 is named as January; RetornaNomeMesOuVazio returns an empty text for it
// instead.
QString RetornaNomeMes(int mes) {
    return RetornaNomeMesOuVazio(mes < 1 || mes > 12 ? 1 : mes);
}

QString RetornaFormatoQuantidade(int casasDecimaisQuantidade) {
    if (casasDecimaisQuantidade < 0 || casasDecimaisQuantidade > 3) return {};
    // A single arg call fills only the lowest marker, %1, so "%2" stays as literal text: 3 places
    // give "%2.3n".
    return QStringLiteral("%2.%1n").arg(casasDecimaisQuantidade);
}

// Brings an instalment to the form 001/001: "1/3" becomes "001/003". Each failed check throws
// through falha, so the lines after it can rely on what was checked.
QString FormataParcela(const QString& parcela) {
    const QString t = parcela.trimmed();
    if (t.isEmpty())
        falha(QStringLiteral("A parcela está vazia, deve ser preenchida no formato 001/001."));
    const QStringList partes = t.split(u'/');
    if (partes.size() != 2) falha(QStringLiteral("A parcela deve ser no formato 001/001."));
    int numero = 0, total = 0;
    if (!converteInteiro(partes[0], numero))
        falha(QStringLiteral("A parcela deve ser formato 001/001."));
    if (!converteInteiro(partes[1], total))
        falha(QStringLiteral("A parcela deve estar no formato 001/001."));
    // A negative number would pass the checks below and print as "0-1"; refuse it as zero is.
    if (numero <= 0) falha(QStringLiteral("A parcela deve ser maior que 0."));
    if (total <= 0) falha(QStringLiteral("O total de parcelas deve ser maior que 0."));
    if (numero >= 1000) falha(QStringLiteral("A parcela deve ser menor que 999."));
    if (total >= 1000) falha(QStringLiteral("O valor total de parcelas deve ser menor que 999."));
    // Both numbers are within 1 to 999 by now, so each side pads to exactly three digits. The last
    // instalment, "3/3", is accepted; "4/3" is not.
    if (total < numero)
        falha(QStringLiteral("A parcela deve ser menor que o número total de parcelas."));
    return CompletaZerosEsquerda(numero, 3) + u'/' + CompletaZerosEsquerda(total, 3);
}

// Throws when the system reports no name, so a caller never receives an empty one.
QString RetornaNomeComputador() {
    const QString nome = QSysInfo::machineHostName();
    if (nome.isEmpty()) falha(QStringLiteral("O nome da máquina não foi detectado;"));
    return nome;
}

QString GeraMD5(const QString& texto) {
    QByteArray ascii;
    ascii.reserve(texto.size());
    for (auto it = texto.cbegin(); it != texto.cend(); ++it) {
        const char16_t u = it->unicode();
        ascii += u < 128 ? char(u) : '?';
        // A character outside the BMP is one character, hashed as one "?".
        if (it->isHighSurrogate() && it + 1 != texto.cend() && (it + 1)->isLowSurrogate()) ++it;
    }
    return QString::fromLatin1(QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex())
        .toUpper();
}

}  // namespace core
