#include "finance/Quitacao.h"

#include <algorithm>

using db::Currency;

namespace quitacao {

Divisao Divide(Currency valor, Currency jurosPendentes, Currency multaPendente, Currency jurosNovos,
               Currency multaNova) {
    const Currency zero;
    Divisao d{.jurosAReceber = jurosPendentes, .multaAReceber = multaPendente};
    Currency w = std::max(valor, zero);
    const auto pendente = [&](Currency& devido, Currency& parte) {
        if (devido <= zero) return;
        const Currency pago = std::min(w, devido);
        parte += pago;
        devido -= pago;
        w -= pago;
    };
    pendente(d.jurosAReceber, d.juros);
    pendente(d.multaAReceber, d.multa);
    if (jurosNovos > zero) {
        const Currency pago = std::min(w, jurosNovos);
        d.juros += pago;
        d.jurosAReceber += jurosNovos - pago;
        w -= pago;
    }
    if (multaNova > zero) {
        const Currency pago = std::min(w, multaNova);
        d.multa += pago;
        d.multaAReceber = multaNova - pago;
        w -= pago;
    }
    d.principal = w;
    return d;
}

std::vector<int> PorValor(const std::vector<Currency>& devidos, Currency valor) {
    std::vector<int> r;
    for (int i = 0; i < int(devidos.size()) && valor > Currency(); ++i) {
        r.push_back(i);
        valor -= devidos[i];
    }
    return r;
}

Rateio::Ajuste Rateio::ajusta(Currency devido) {
    Ajuste a{.acrescimo = acrescimo_};
    acrescimo_ = Currency();
    a.desconto = std::clamp(desconto_, Currency(), std::max(devido, Currency()));
    desconto_ -= a.desconto;
    return a;
}

Currency Rateio::paga(Currency devido, bool& quita) {
    devido = std::max(devido, Currency());
    quita = devido <= resto_;
    const Currency x = quita ? devido : resto_;
    resto_ -= x;
    return x;
}

}  // namespace quitacao
