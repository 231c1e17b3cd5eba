/*
 * Turns discounts, each a value, a letter and the base it applies to, into amounts in R$, net
 * totals, line shares and limit checks, and works out profit margins. Le reads them from the
 * database keyed by document, and Total adds such a map up through EmReais. No state is kept
 * between calls.
 */
#include "documents/Descontos.h"

#include "core/LimiteValor.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

using db::Currency;

namespace descontos {

namespace {

const Currency kCem = Currency::fromUnits(100);

bool emReais(const Desconto& d) {
    // Any letter other than "R", an empty one included, makes the value a percentage of the base.
    return d.letra.trimmed() == QLatin1String("R");
}

}  // namespace

Currency EmReais(const Desconto& d) {
    if (d.valor <= Currency()) return {};
    if (emReais(d)) return d.valor;
    return Currency::div(Currency::mul(d.base, d.valor), kCem);
}

Currency Liquido(const Desconto& produtos, const Desconto& servicos) {
    const auto lado = [](const Desconto& d) {
        const Currency l = d.base - EmReais(d);
        // Each side stops at zero on its own, so a discount beyond the products' total does not
        // eat into the services' total.
        return l < Currency() ? Currency() : l;
    };
    return lado(produtos) + lado(servicos);
}

Faixa FaixaLado(bool servicos) {
    const QString minusculo = servicos ? QStringLiteral("serviços") : QStringLiteral("produtos");
    const QString de = servicos ? QStringLiteral("nos serviços") : QStringLiteral("de produtos");
    return {QStringLiteral("O valor do desconto nos ") + minusculo +
                QStringLiteral(" deve ser de no máximo 100%. Corrija o valor do desconto."),
            QStringLiteral("O valor dos descontos ") + de +
                QStringLiteral(" deve ser menor que o valor total dos ") + minusculo +
                QStringLiteral(", corrija o valor total do desconto.")};
}

QString ForaDaFaixa(const Desconto& d, const Faixa& f) {
    // A discount of exactly 100% passes; an empty result means there is nothing to refuse.
    if (!emReais(d) && d.valor > kCem) return f.acima100;
    if (emReais(d) && d.valor > d.base) return f.acimaTotal;
    return {};
}

// A discount in R$ first becomes a rate over the base: 30 over 200 is 15%, so a line of 50 takes
// 7.50. The early return also keeps a zero base out of the division.
Currency Parcela(Currency valorLinha, const Desconto& d) {
    if (d.valor <= Currency() || d.base <= Currency()) return {};
    const Currency taxa =
        emReais(d) ? Currency::div(Currency::mul(d.valor, kCem), d.base) : d.valor;
    return Currency::div(Currency::mul(valorLinha, taxa), kCem);
}

bool DentroDoMaximo(const Desconto& d, Currency maximo) {
    Currency percentual = d.valor;
    if (emReais(d)) {
        // No rate exists over a zero base, so only a discount of zero or less fits the maximum.
        if (d.base.isZero()) return d.valor <= Currency();
        percentual = Currency::div(Currency::mul(d.valor, kCem), d.base);
    }
    return percentual.cents() <= maximo.cents();
}

// The margin is taken over the net sale, not the cost: total 100, discounts 20 and cost 60 give
// (80 - 60) * 100 / 80 = 25. A zero cost yields zero rather than 100.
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

// `filtro` follows WHERE directly, so it must be a non-empty condition, with its own parentheses
// around a top-level OR. It is appended outside arg(), which leaves any % in it untouched.
// Documents without a positive discount are absent from the result.
QHash<qint64, Desconto> Le(const Origem& o, const QString& filtro, const Parametros& parametros) {
    const QString a = QLatin1String(o.apelido), chave = QLatin1String(o.chave);
    const QString soma =
        core::SomaProdutosSql(QStringLiteral("l.quantidade"), QStringLiteral("l.valor_unitario"));
    db::Query q(QStringLiteral("SELECT %1.%2, %1.%3, %1.%4, (SELECT %7 FROM %5 l WHERE l.%2 = "
                               "%1.%2) FROM %6 %1 "
                               "LEFT OUTER JOIN clientes c ON c.id_cliente = %1.id_cliente "
                               "WHERE ")
                    .arg(a, chave, QLatin1String(o.letra), QLatin1String(o.valor),
                         QLatin1String(o.linhas), QLatin1String(o.cabecalho), soma) +
                filtro + QStringLiteral(" AND %1.%2 > 0").arg(a, QLatin1String(o.valor)));
    for (const auto& [nome, valor] : parametros) q.bind(nome, valor);
    q.exec();
    QHash<qint64, Desconto> d;
    while (q.next())
        d.insert(q.value(0).toInt(),
                 {q.value(1).toString(), q.value(2).toCurrency(), q.value(3).toCurrency()});
    return d;
}

Currency Total(const QHash<qint64, Desconto>& documentos) {
    Currency d;
    for (const Desconto& x : documentos) d += EmReais(x);
    return d;
}

}  // namespace descontos
