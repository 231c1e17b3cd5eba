#pragma once
#include <QDate>
#include <QString>
#include <vector>

#include "core/PlanoParcelas.h"
#include "platform/db/Currency.h"

// New receivables, payables and purchase instalments typed as one total: generated into an
// editable list, checked, then written by the side's own writer.
namespace parcelamento {

struct Parcela {
    QDate vencimento;
    QString documento;
    int numero = 0;
    db::Currency valor, desconto, acrescimo;
    db::Currency liquido() const { return valor + acrescimo - desconto; }
};

// What the form holds as typed. The numbers stay text: an empty or non-numeric one is refused
// by its own message instead of becoming 0.
struct Pedido {
    db::Currency total;
    QString parcelas, carencia, espacamento;
    QDate emissao;
    parcelas::Espacamento tipo = parcelas::Espacamento::NumeroDias;
    QString documento;
};

// The texts of one side ("receber" or "pagar").
struct Textos {
    QString totalZero;  // "Para gerar as parcelas de contas a receber é necessário ..."
};

// n instalments of total / n to the cent (halves to even), the remainder on the last, due from
// the emission date plus the grace days by the spacing rule. Throws core::Recusa with the
// message of the first bad input; nothing is generated then.
std::vector<Parcela> Gera(const Pedido& p, const Textos& t);

// The refusal of an edited instalment (empty when it passes): a negative amount to receive.
QString ConfereParcela(const Parcela& p);

// The sum of the values (discounts and additions left out).
db::Currency Soma(const std::vector<Parcela>& ps);

}  // namespace parcelamento
