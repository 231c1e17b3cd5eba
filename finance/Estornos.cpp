#include "finance/Estornos.h"

#include <QStringList>

#include "core/Anotacoes.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

namespace finance {

QString DinheiroDosLancamentos(const QString& modulo, qint64 idModulo, db::Connection& c) {
    QStringList partes;
    const auto diz = [&](db::Currency v, const QString& onde, const QString& aOnde) {
        if (v.isZero()) return;
        // A credit undone leaves the place; a debit undone comes back to it.
        partes << (v > db::Currency()
                       ? QStringLiteral("%1 saíram %2").arg(report::currencyText(v), onde)
                       : QStringLiteral("%1 voltaram %2").arg(report::currencyText(-v), aOnde));
    };
    db::Query caixa(
        QStringLiteral("SELECT SUM(CASE WHEN dc = 'D' THEN -ABS(valor) ELSE ABS(valor) END) "
                       "FROM caixa WHERE modulo = :modulo AND id_modulo = :id"),
        c);
    caixa.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id"), idModulo);
    if (const db::Value v = caixa.scalar(); !v.isNull())
        diz(v.toCurrency(), QStringLiteral("do caixa"), QStringLiteral("ao caixa"));
    // Bank entries are stored signed.
    db::Query contas(QStringLiteral("SELECT co.apelido, SUM(l.valor) FROM lancamentos_contas l "
                                    "JOIN contas co ON co.id_conta = l.id_conta WHERE l.modulo "
                                    "= :modulo AND l.id_modulo = :id GROUP BY co.id_conta, "
                                    "co.apelido ORDER BY co.id_conta"),
                     c);
    contas.bind(QStringLiteral("modulo"), modulo).bind(QStringLiteral("id"), idModulo);
    contas.exec();
    while (contas.next()) {
        const QString conta = contas.value(0).toString().trimmed();
        diz(contas.value(1).toCurrency(), QStringLiteral("da conta ") + conta,
            QStringLiteral("à conta ") + conta);
    }
    return partes.join(QStringLiteral(" e "));
}

void AnotaEstorno(const QString& dinheiro, db::Connection& c) {
    if (!dinheiro.isEmpty())
        core::Anota(QStringLiteral("O dinheiro foi estornado: ") + dinheiro + QLatin1Char('.'), c);
}

}  // namespace finance
