#pragma once
#include <QDate>
#include <QList>
#include <optional>
#include <vector>

#include "platform/db/Currency.h"

// An instalment plan as the sale, the service order and the card finishing show and write it.
namespace parcelas {

// The fixed instalment of `financiado` over `n` instalments at `jurosPercentual` % each
// (F·i / (1 − (1 + i)^−n)); F / n without interest. Unrounded: the screen rounds what it
// shows, the total with interest is computed from this. n must be at least 1.
double ValorParcela(double financiado, double jurosPercentual, int n);

// To the cent, halves away from zero, straight from the double (no detour through four
// decimals, which would round 25,944999 up).
db::Currency Centavos(double valor);

// `total` in `n` parts of `parte` each, the last taking what remains, so the parts always add
// up to the total whatever the rounding of `parte`. n must be at least 1.
std::vector<db::Currency> Reparte(db::Currency total, db::Currency parte, int n);

// `total` / n to four decimals (halves to even), the remainder on the last part.
std::vector<db::Currency> RepartePorQuatroCasas(db::Currency total, int n);

enum class Espacamento { NumeroDias, TodoDia };

// The due dates of n instalments from `inicio` (the sale's date plus the grace days): every
// `dias` days, or on day `dias` of each month — the first in the start's own month when that
// day is still ahead, a day the month lacks becoming its last day. Empty when n < 1, or for
// "Todo Dia" outside 1..31, which has no date to fall on.
QList<QDate> Vencimentos(const QDate& inicio, int n, Espacamento e, int dias);

// Whether `dia` can be the fixed day of "Todo Dia".
inline bool DiaValido(int dia) {
    return dia >= 1 && dia <= 31;
}

}  // namespace parcelas
