#include "reports/sales_stock/Descontos.h"

#include "platform/db/Query.h"
#include "platform/report/Format.h"

using db::Currency;

namespace descontos {

namespace {

const Currency kCem = Currency::fromUnits(100);

bool emReais(const Venda& v) {
    return v.descrp.trimmed() == QLatin1String("R");
}

}  // namespace

Currency EmReais(const Venda& v) {
    if (v.desconto <= Currency()) return {};
    if (emReais(v)) return v.desconto;
    return Currency::div(Currency::mul(v.totalItens, v.desconto), kCem);
}

Currency Parcela(Currency valorLinha, const Venda& v) {
    if (v.desconto <= Currency() || v.totalItens <= Currency()) return {};
    const Currency taxa =
        emReais(v) ? Currency::div(Currency::mul(v.desconto, kCem), v.totalItens) : v.desconto;
    return Currency::div(Currency::mul(valorLinha, taxa), kCem);
}

Currency Margem(Currency total, Currency descontos, Currency custo) {
    const Currency liquido = total - descontos;
    if (custo == Currency() || liquido == Currency()) return {};
    return Currency::div(Currency::mul(liquido - custo, kCem), liquido);
}

QString LucroMargem(const QString& rotulo, Currency total, Currency descontos, Currency custo) {
    const Currency m = Margem(total, descontos, custo);
    return rotulo + report::currencyText(total - descontos - custo, 2) + QStringLiteral(" / ") +
           report::formatFixed(m.scaled(), 4, 4, true) + QStringLiteral(" %");
}

QHash<qint64, Venda> LeVendas(const QString& filtro, const Parametros& parametros) {
    db::Query q(QStringLiteral("SELECT v.id_venda, v.descrp, v.desconto, "
                               "(SELECT SUM(i.valor_unitario * i.quantidade) FROM itens_vendas i "
                               "WHERE i.id_venda = v.id_venda) FROM vendas v "
                               "LEFT OUTER JOIN clientes c ON c.id_cliente = v.id_cliente WHERE ") +
                filtro + QStringLiteral(" AND v.desconto > 0"));
    for (const auto& [nome, valor] : parametros) q.bind(nome, valor);
    q.exec();
    QHash<qint64, Venda> vendas;
    while (q.next())
        vendas.insert(q.value(0).toInt(),
                      {q.value(1).toString(), q.value(2).toCurrency(), q.value(3).toCurrency()});
    return vendas;
}

Currency Total(const QHash<qint64, Venda>& vendas) {
    Currency d;
    for (const Venda& v : vendas) d += EmReais(v);
    return d;
}

}  // namespace descontos
