/*
 * Works out instalment values, splits totals and lists due dates, as plain functions without
 * shared state. Interest is computed in double; the splits stay in Currency, where the last part
 * absorbs the rounding.
 */
#include "core/PlanoParcelas.h"

#include <cmath>

using db::Currency;

namespace parcelas {

double ValorParcela(double financiado, double jurosPercentual, int n) {
    if (n < 1) return 0;
    if (jurosPercentual == 0) return financiado / n;
    const double i = jurosPercentual / 100.0;
    // 1000 at 2 % over 3 gives 20 / (1 - 1.02^-3), about 346.75. Zero interest would make this 0 /
    // 0, hence the earlier return.
    return financiado * i / (1.0 - std::pow(1.0 + i, -n));
}

Currency Centavos(double valor) {
    return Currency::fromScaled(std::llround(valor * 100.0) * (Currency::Scale / 100));
}

std::vector<Currency> Reparte(Currency total, Currency parte, int n) {
    std::vector<Currency> partes;
    if (n < 1) return partes;
    Currency resto = total;
    for (int k = 1; k < n; ++k) {
        partes.push_back(parte);
        resto = resto - parte;
    }
    // 100.00 in 3 parts of 33.33 ends with 33.34.
    partes.push_back(resto);
    return partes;
}

std::vector<Currency> RepartePorQuatroCasas(Currency total, int n) {
    if (n < 1) return {};
    return Reparte(total, Currency::div(total, Currency::fromUnits(n), db::Rounding::HalfEven), n);
}

QList<QDate> Vencimentos(const QDate& inicio, int n, Espacamento e, int dias) {
    QList<QDate> datas;
    if (n < 1 || !inicio.isValid()) return datas;
    if (e == Espacamento::TodoDia && !DiaValido(dias)) return datas;
    QDate g = inicio;
    for (int k = 1; k <= n; ++k) {
        if (e == Espacamento::NumeroDias) {
            g = g.addDays(dias);
        } else {
            int ano = g.year(), mes = g.month();
            if (!(k == 1 && g.day() < dias)) {
                if (mes == 12) {
                    mes = 1;
                    ++ano;
                } else {
                    ++mes;
                }
            }
            // Each month starts again from `dias`, so day 31 gives 28 February and then 31 March.
            int dia = dias;
            while (!QDate::isValid(ano, mes, dia)) --dia;
            g = QDate(ano, mes, dia);
        }
        datas.append(g);
    }
    return datas;
}

}  // namespace parcelas
