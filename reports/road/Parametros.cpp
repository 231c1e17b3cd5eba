/*
 * Turns the period texts of a report's inputs into dates or into the heading line, and changes the
 * letter case of captions without touching accented letters.
 */
#include "reports/road/Parametros.h"

#include "core/controls/FormatoZk.h"

namespace relatorio {

QDate LeData(const QString& texto) {
    return QDate::fromString(texto.trimmed(), zk::FormatoData);
}

QDate Parametros::inicio() const {
    return LeData(dataInicial);
}

QDate Parametros::fim() const {
    return LeData(dataFinal);
}

QString Parametros::linhaPeriodo() const {
    return QStringLiteral("Período: ") + dataInicial + QStringLiteral(" a ") + dataFinal;
}

namespace {

QChar caixa(QChar c, bool alta) {
    const ushort u = c.unicode();
    // The two cases of a letter lie 32 apart, so 'a' (97) becomes 'A' (65); 'ú' (250) falls
    // outside both ranges and comes back unchanged.
    if (alta && u >= 'a' && u <= 'z') return QChar(u - 32);
    if (!alta && u >= 'A' && u <= 'Z') return QChar(u + 32);
    return c;
}

}  // namespace

QString NormalizaRotulo(const QString& rotulo) {
    QString t = rotulo;
    for (int i = 0; i < t.size(); ++i) t[i] = caixa(t[i], i == 0);
    return t;
}

QString MinusculasAZ(const QString& texto) {
    QString t = texto;
    for (QChar& c : t) c = caixa(c, false);
    return t;
}

}  // namespace relatorio
