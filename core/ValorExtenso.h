#pragma once
#include <QString>

#include "platform/db/Currency.h"

namespace core {

// An amount of money in Brazilian Portuguese words for receipts: 2345.67 gives "dois mil,
// trezentos e quarenta e cinco reais e sessenta e sete centavos". Cents round half to even;
// 1,000 trillion and above give "Erro: valor superior a 999 trilhões.".
QString RetornaValorExtenso(double valor);
// The same from an exact amount (no binary rounding of the cents).
QString RetornaValorExtenso(db::Currency valor);

}  // namespace core
