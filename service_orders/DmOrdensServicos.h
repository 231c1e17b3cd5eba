#pragma once
#include <QHash>
#include <QString>

#include "documents/Descontos.h"
#include "platform/db/Currency.h"

// What the service-order module answers about stored orders, reading only.
class TDmOrdensServicos {
public:
    // The products' and services' quantity x unit price of the order, without discounts or
    // advances; 0 for an order without lines. An open order stores 0 as its total: this is the
    // total it shows.
    static db::Currency RetornaValorTotal(qint64 IdOrdemServicos);

    // The same sum as an SQL expression over the order aliased "o", so a list of many orders
    // reads every total in its own statement.
    static const char* const kValorTotalSql;

    // The product discount (`descrpp`, `descontop`) of the discounted orders of a scope with
    // their products totals, in one statement, by key. `filtro` follows
    // "FROM ordens_servicos o LEFT OUTER JOIN clientes c ... WHERE " (program literals only).
    static QHash<qint64, descontos::Desconto> DescontosProdutos(
        const QString& filtro, const descontos::Parametros& parametros);
};
