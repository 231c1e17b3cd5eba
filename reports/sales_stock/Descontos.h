#pragma once
#include <QHash>
#include <QString>
#include <vector>

#include "platform/db/Currency.h"
#include "platform/db/Value.h"

// A sale's discount is stored on the sale ("R": an amount in R$, any other letter a percentage
// of the items total), never on its lines. The sales reports turn it into money here, in one
// place, reading each discounted sale's items total once per report.
namespace descontos {

struct Venda {
    QString descrp;
    db::Currency desconto;
    db::Currency totalItens;  // SUM(quantidade * valor_unitario) of the sale
};

// The discount of the sale in R$, at four places (a percentage rounded half to even).
db::Currency EmReais(const Venda& v);

// The line's share of its sale's discount: the rate (R$ over the items total, or the percentage
// itself) applied to the line's value, each step at four places half to even. Zero for a sale
// without a discount or whose items add up to nothing.
db::Currency Parcela(db::Currency valorLinha, const Venda& v);

// ((T - D) - C) / (T - D) x 100 at four places; 0 when C or T - D is 0.
db::Currency Margem(db::Currency total, db::Currency descontos, db::Currency custo);

// "<rotulo>R$ 1.234,56 / 12,3456 %": the profit T - D - C and the margin.
QString LucroMargem(const QString& rotulo, db::Currency total, db::Currency descontos,
                    db::Currency custo);

// The discounted sales whose key the query's first column gives, read in one statement with
// their items totals. `filtro` follows "FROM vendas v WHERE " (program literals only; joins
// on clientes c are available) and takes `parametros`.
using Parametros = std::vector<std::pair<QString, db::Value>>;
QHash<qint64, Venda> LeVendas(const QString& filtro, const Parametros& parametros);

// The sum of EmReais over the sales.
db::Currency Total(const QHash<qint64, Venda>& vendas);

}  // namespace descontos
