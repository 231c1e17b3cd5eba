/*
 * Works out a quote's value with two queries on the caller's connection, the sum over its lines
 * first and the discount on the quote's own row second. A quote that is not found leaves the
 * discount at zero, so the sum is returned unchanged.
 */
#include "core/ValorOrcamento.h"

#include "core/LimiteValor.h"
#include "platform/db/Query.h"

using db::Currency;

namespace core {

Currency ValorTotalOrcamento(qint64 idOrcamentoVenda, db::Connection& c) {
    db::Query soma(QStringLiteral("SELECT ") +
                       SomaProdutosSql(QStringLiteral("quantidade"), QStringLiteral("valor")) +
                       QStringLiteral(" as TOTAL FROM produtos_orcamentos_vendas WHERE "
                                      "id_orcamento_venda = :id_orcamento_venda"),
                   c);
    soma.bind(QStringLiteral("id_orcamento_venda"), idOrcamentoVenda);
    const Currency s = SomaAceita(soma.scalar());

    db::Query desconto(QStringLiteral("SELECT descRP, desconto FROM orcamentos_vendas WHERE "
                                      "id_orcamento_venda = :id_orcamento_venda"),
                       c);
    desconto.bind(QStringLiteral("id_orcamento_venda"), idOrcamentoVenda);
    desconto.exec();
    QString tipo;
    Currency v;
    if (desconto.next()) {
        tipo = desconto.value(0).toString();
        v = desconto.value(1).toCurrency();
    }
    desconto.close();
    if (v <= Currency()) return s;
    if (tipo == QLatin1String("R")) return s - v;
    // One rounding of the exact product, not one per step.
    const __int128 produto = __int128(s.scaled()) * v.scaled();
    // Both factors carry the four-place scale, so the divisor removes one scale and the percent:
    // 200.00 at 10% is 2,000,000 x 100,000 / 1,000,000 = 200,000, or 20.00. The 128-bit product
    // keeps large sums from overflowing.
    return s - Currency::fromScaled(
                   db::divRound(produto, __int128(Currency::Scale) * 100, db::Rounding::HalfEven));
}

}  // namespace core
