/*
 * Validates CPF, CNPJ and EAN numbers by recomputing their check digits, and generates internal
 * barcodes. ValidaCPFCNPJ filters the text and chooses the check by length; CPF and CNPJ share the
 * modulo 11 step, while the generator completes its number with CalculaDigitoEAN13.
 */
#include "core/Validacoes.h"

#include <QRandomGenerator>
#include <stdexcept>

#include "core/Funcoes.h"

namespace core {

namespace {

bool soDigitos(const QString& t) {
    // Empty text passes, so callers test the length as well.
    for (QChar c : t)
        if (!EhDigito(c)) return false;
    return true;
}
bool mesmoCaractere(const QString& t) {
    // front() needs a non-empty text; the callers' length tests run first.
    return t.count(t.front()) == t.size();
}

// r = soma mod 11; 0 or 1 give 0, otherwise 11 - r.
QChar digitoModulo11(int soma) {
    const int r = soma % 11;
    return QChar(u'0' + (r < 2 ? 0 : 11 - r));
}

// Weights 2..9 from the rightmost of the first n characters, valued as code minus 48.
QChar digitoCNPJ(const QString& t, int n) {
    // For n = 12 the weights from left to right are 5 4 3 2 9 8 7 6 5 4 3 2; for 13 a 6 comes in
    // front. "A" counts as 17.
    int soma = 0, peso = 2;
    for (int i = n - 1; i >= 0; --i) {
        soma += (t[i].unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    return digitoModulo11(soma);
}

}  // namespace

bool ValidaCPFCNPJ(const QString& texto) {
    const QString t = FiltraAlfanumericos(texto);
    if (t.size() == 11) return ValidaCPF(t);
    if (t.size() == 14) return ValidaCNPJ(t);
    return false;
}

bool ValidaCPF(const QString& cpf) {
    // Numbers such as 11111111111 satisfy the arithmetic, so they are refused separately.
    if (cpf.size() != 11 || (soDigitos(cpf) && mesmoCaractere(cpf))) return false;
    // The eleventh character needs no test: it must equal a computed digit.
    if (!soDigitos(cpf.left(10))) return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i) soma += (cpf[i].unicode() - u'0') * (10 - i);
    const QChar d1 = digitoModulo11(soma);
    soma = 0;
    for (int i = 0; i < 10; ++i) soma += (cpf[i].unicode() - u'0') * (11 - i);
    const QChar d2 = digitoModulo11(soma);
    return cpf[9] == d1 && cpf[10] == d2;
}

bool ValidaCNPJ(const QString& cnpj) {
    // Only a-z count as letters: full case mapping would turn "ſ" into "S" and "ß" into "SS".
    QString t = cnpj.trimmed();
    for (QChar& c : t)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    if (t.size() != 14 || (soDigitos(t) && mesmoCaractere(t))) return false;
    for (int i = 0; i < 12; ++i)
        if (!EhDigito(t[i]) && !(t[i] >= u'A' && t[i] <= u'Z')) return false;
    if (!EhDigito(t[12]) || !EhDigito(t[13])) return false;
    return t[12] == digitoCNPJ(t, 12) && t[13] == digitoCNPJ(t, 13);
}

bool ValidaEAN(const QString& codigo) {
    const QString t = codigo.trimmed();
    if ((t.size() != 13 && t.size() != 8) || !soDigitos(t)) return false;
    QString corpo = t.chopped(1);
    // Five zeros bring the seven digits of an EAN-8 to twelve, so the first of them falls on
    // weight 3 as required.
    if (t.size() == 8) corpo.prepend(QStringLiteral("00000"));
    int soma = 0;
    for (int i = 0; i < corpo.size(); ++i) soma += (corpo[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    const int esperado = soma % 10 == 0 ? 0 : 10 - soma % 10;
    return t.back() == QChar(u'0' + esperado);
}

QString CalculaDigitoEAN13(const QString& doze) {
    if (doze.size() != 12 || !soDigitos(doze))
        throw std::runtime_error("O código de barras deve ter 12 dígitos para calcular o dígito.");
    int soma = 0;
    for (int i = 0; i < 12; ++i) soma += (doze[11 - i].unicode() - u'0') * (i % 2 ? 1 : 3);
    // A sum of 83 gives 90 - 83 = 7; a sum of 80 gives 10, which becomes 0.
    const int digito = (soma / 10 + 1) * 10 - soma;
    return QString::number(digito == 10 ? 0 : digito);
}

QString GeraCodigoBarrasInterno() {
    // The bound is exclusive and the value has at most ten digits, so it fits the 11 places after
    // the leading 2.
    const quint32 aleatorio = QRandomGenerator::global()->bounded(1'215'752'191u);
    const QString doze = QStringLiteral("2") + CompletaZerosEsquerda(aleatorio, 11);
    return doze + CalculaDigitoEAN13(doze);
}

}  // namespace core
