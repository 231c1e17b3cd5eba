#pragma once
#include <optional>

#include "core/Identificadores.h"

// What a table's columns hold, as the database's catalogue says.
namespace core {

// The digits before the decimal comma a number column holds (DECIMAL(18,4): 14, INTEGER: 9),
// at most zk::kMaximoDigitos; nothing for a column that is not an exact number or does not exist.
// Read once per column and run.
std::optional<int> DigitosInteirosColuna(NomeSql tabela, NomeSql coluna,
                                         db::Connection& c = db::Connection::instance());

}  // namespace core
