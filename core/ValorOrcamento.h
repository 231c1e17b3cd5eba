#pragma once
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

namespace core {

// A sales quote's value after its one discount, at four decimals: S - D, where S is quantity x
// unit price over its lines and D is the discount V itself for "R", S x V / 100 (four places,
// half to even) for any other letter, and nothing when V is not above 0 or the quote is gone.
// Stored as `orcamentos_vendas.total`, by the quote's writers and by the schema upgrade alike.
db::Currency ValorTotalOrcamento(qint64 idOrcamentoVenda,
                                 db::Connection& c = db::Connection::instance());

}  // namespace core
