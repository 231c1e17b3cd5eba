/*
 * Splits payments over what instalments owe, and takes back a payment already made, on plain
 * amounts without touching the database. Divide shares one receipt between charges and principal.
 * Rateio carries one payment across several instalments; for each, ajusta goes before paga,
 * because the discount and addition change what paga must be told is owed. SemPagamento rewinds to
 * the state before the removed payment and runs the later ones through Divide again, returning the
 * new state and rows for the caller to write.
 */
#include "finance/Quitacao.h"

#include <algorithm>

using db::Currency;

namespace quitacao {

Divisao Divide(Currency valor, Currency jurosPendentes, Currency multaPendente, Currency jurosNovos,
               Currency multaNova) {
    const Currency zero;
    Divisao d{.jurosAReceber = jurosPendentes, .multaAReceber = multaPendente};
    // A negative amount counts as zero. For example, 12 against pending interest 10, new interest
    // 5 and new fine 2 pays 10 and then 2: juros is 12, 3 stays in jurosAReceber, 2 in
    // multaAReceber, and principal is 0.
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
        d.multaAReceber += multaNova - pago;
        w -= pago;
    }
    d.principal = w;
    return d;
}

std::vector<int> PorValor(const std::vector<Currency>& devidos, Currency valor) {
    std::vector<int> r;
    for (int i = 0; i < int(devidos.size()) && valor > Currency(); ++i) {
        r.push_back(i);
        // The remainder may drop below zero, which ends the loop: 70 over rows of 50, 50 and 50
        // goes to 20 and then -30, giving indexes 0 and 1.
        valor -= devidos[i];
    }
    return r;
}

Rateio::Ajuste Rateio::ajusta(Currency devido) {
    Ajuste a{.acrescimo = acrescimo_};
    acrescimo_ = Currency();
    // The upper bound is raised to zero because std::clamp requires a low bound no greater than
    // the high one.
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

SemFeito SemPagamento(Estado e, const Feito& sai, const std::vector<Feito>& outros,
                      const Encargos& encargos) {
    SemFeito r;
    std::vector<const Feito*> depois;
    bool guardam = sai.antes.has_value();
    QDate ultimaRestante;
    for (const Feito& f : outros) {
        if (!ultimaRestante.isValid() || f.data > ultimaRestante) ultimaRestante = f.data;
        // Payments with a lower key are not replayed; they count only towards the latest remaining
        // date.
        if (f.id < sai.id) continue;
        depois.push_back(&f);
        guardam = guardam && f.antes.has_value();
    }
    const auto tira = [&](const Feito& f) {
        e.pago -= f.valor;
        e.juros -= f.juros;
        e.multa -= f.multa;
    };
    tira(sai);
    if (!guardam) {
        r.encargosZerados = ultimaRestante.isValid() && (e.jurosAReceber.cents() > Currency() ||
                                                         e.multaAReceber.cents() > Currency());
        e.jurosAReceber = e.multaAReceber = Currency();
        e.ultimo = ultimaRestante;
        r.estado = e;
        return r;
    }
    // The later payments come off too before the owed charges are restored, since sai.antes
    // describes the instalment with none of them made.
    e.desconto -= sai.antes->desconto;
    e.acrescimo -= sai.antes->acrescimo;
    for (const Feito* f : depois) {
        tira(*f);
        e.desconto -= f->antes->desconto;
        e.acrescimo -= f->antes->acrescimo;
    }
    e.jurosAReceber = sai.antes->jurosAReceber;
    e.multaAReceber = sai.antes->multaAReceber;
    e.ultimo = sai.antes->ultimo;
    for (const Feito* f : depois) {
        // These go back before the charges are worked out, so that encargos receives a state that
        // includes them.
        e.desconto += f->antes->desconto;
        e.acrescimo += f->antes->acrescimo;
        const auto [juros, multa] =
            encargos ? encargos(e, f->data) : std::pair<Currency, Currency>();
        const Divisao d = Divide(f->valor, e.jurosAReceber, e.multaAReceber, juros, multa);
        r.refeitos.push_back({f->id,
                              d.juros,
                              d.multa,
                              {e.jurosAReceber, e.multaAReceber, e.ultimo, f->antes->desconto,
                               f->antes->acrescimo}});
        e.pago += f->valor;
        e.juros += d.juros;
        e.multa += d.multa;
        e.jurosAReceber = d.jurosAReceber;
        e.multaAReceber = d.multaAReceber;
        if (!e.ultimo.isValid() || f->data > e.ultimo) e.ultimo = f->data;
    }
    r.estado = e;
    return r;
}

}  // namespace quitacao
