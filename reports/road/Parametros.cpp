#include "reports/road/Parametros.h"

namespace relatorio {

QDate LeData(const QString& texto) {
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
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

}  // namespace relatorio
