/*
 * Turns the total, count, grace days and spacing typed in a form into a list of instalments, and
 * checks each one after editing. Gera refuses bad input by throwing core::Recusa before it builds
 * anything, while ConfereParcela returns its refusal as text. Nothing is kept between calls.
 */
#include "finance/Parcelamento.h"

#include "core/Recusa.h"

namespace parcelamento {

namespace {

// A whole number typed in a digits-only edit; empty or anything else is refused.
int Numero(const QString& texto, const QString& vazio, const QString& invalido) {
    // Blanks alone count as empty. A number too large for int is refused as invalid, but a minus
    // sign parses, so Gera checks the ranges itself.
    const QString t = texto.trimmed();
    if (t.isEmpty()) throw core::Recusa(vazio);
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) throw core::Recusa(invalido);
    return n;
}

}  // namespace

std::vector<Parcela> Gera(const Pedido& p, const Textos& t) {
    if (p.total <= db::Currency()) throw core::Recusa(t.totalZero);
    const int n =
        Numero(p.parcelas, QStringLiteral("O campo do número de parcelas deve ser preenchido."),
               QStringLiteral("O campo do número de parcelas deve ser maior que 0"));
    // Must come before the division below, which needs n above zero.
    if (n <= 0)
        throw core::Recusa(QStringLiteral("O campo do número de parcelas deve ser maior que 0"));
    const int carencia =
        Numero(p.carencia, QStringLiteral("O campo da carência de dias precisa ser preenchido."),
               QStringLiteral("A carência de dias deve ser um número de dias."));
    const bool todoDia = p.tipo == parcelas::Espacamento::TodoDia;
    const QString semEspaco =
        todoDia ? QStringLiteral("O campo do dia de vencimento precisa ser preenchido.")
                : QStringLiteral("O campo do número de dias precisa ser preenchido.");
    const int k = Numero(p.espacamento, semEspaco,
                         todoDia ? QStringLiteral("As parcelas devem vencer entre o dia 1 a 31")
                                 : QStringLiteral("O número de dias deve ser um número de dias."));
    if (carencia < 0)
        throw core::Recusa(QStringLiteral("A carência de dias deve ser um número de dias."));
    if (todoDia && !parcelas::DiaValido(k))
        throw core::Recusa(QStringLiteral("As parcelas devem vencer entre o dia 1 a 31"));
    if (!todoDia && k < 0)
        throw core::Recusa(QStringLiteral("O número de dias deve ser um número de dias."));

    // For 100.00 in 3 this is 33.33, and the three leave 0.01 over, which Reparte has to place for
    // the values to add up to the total.
    const db::Currency parte = db::Currency::div(p.total, db::Currency::fromUnits(n)).cents();
    const auto valores = parcelas::Reparte(p.total, parte, n);
    const auto datas = parcelas::Vencimentos(p.emissao.addDays(carencia), n, p.tipo, k);
    std::vector<Parcela> ps;
    ps.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        ps.push_back({.vencimento = datas.value(i),
                      .documento = p.documento,
                      .numero = i + 1,
                      .valor = valores[size_t(i)]});
    return ps;
}

QString ConfereParcela(const Parcela& p) {
    if (!p.vencimento.isValid())
        return QStringLiteral("A data de vencimento da parcela é inválida.");
    // Each amount is checked by itself because the net could hide a negative one: 10 with a
    // discount of -5 nets 15. The net is checked too, as 100 with a discount of 110 gives -10; a
    // net of zero passes.
    if (p.valor < db::Currency() || p.desconto < db::Currency() || p.acrescimo < db::Currency() ||
        p.liquido() < db::Currency())
        return QStringLiteral("O valor da parcela não pode ficar negativo.");
    return {};
}

db::Currency Soma(const std::vector<Parcela>& ps) {
    db::Currency s;
    for (const Parcela& p : ps) s = s + p.valor;
    return s;
}

}  // namespace parcelamento
