#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Currency.h"

class TEditZk;

// The date and amount every manual money form (cash and bank entries, transfers) asks for, read
// and refused the same way.
namespace dinheiro {

db::Currency LeValor(const TEditZk* ed);

// Tells the user and focuses the field when the date is not a date (with `semData`) or the
// amount is zero; true when both are there.
bool DataEValorPreenchidos(TEditZk* edData, TEditZk* edValor, const QString& semData);

}  // namespace dinheiro
