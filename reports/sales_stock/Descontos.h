#pragma once
#include <QHash>
#include <QString>
#include <vector>

#include "documents/Descontos.h"
#include "platform/db/Currency.h"
#include "platform/db/Value.h"

// A sale's discount (`descrp`, `desconto`) applies to its items total; the sales reports read
// each discounted sale's items total once per report and turn it into money with the
// documents' discount routines.
namespace descontos {

// descrp, desconto and SUM(quantidade * valor_unitario) of the sale.
using Venda = Desconto;

// The discounted sales whose key the query's first column gives, read in one statement with
// their items totals. `filtro` follows "FROM vendas v WHERE " (program literals only; joins
// on clientes c are available) and takes `parametros`.
QHash<qint64, Venda> LeVendas(const QString& filtro, const Parametros& parametros);

}  // namespace descontos
