#pragma once
#include <vector>

#include "platform/db/Currency.h"

// How one payment is shared out over what an instalment owes, and one payment over several
// instalments, over plain amounts so that receivables and payables share it.
namespace quitacao {

// One receipt against one instalment: late charges first (those fixed at an earlier partial
// receipt, then the ones that fell due since), what is left pays principal.
struct Divisao {
    db::Currency juros, multa;                  // the parts of this receipt
    db::Currency jurosAReceber, multaAReceber;  // owed after it
    db::Currency principal;
};
// `jurosPendentes`/`multaPendente`: owed from an earlier partial receipt; `jurosNovos`/
// `multaNova`: the charges of the days since. A new fine left unpaid replaces the owed one (it
// is worked out again over a base that holds the owed fine); new interest left unpaid adds to
// what is still owed of the old, whose days it does not count again.
Divisao Divide(db::Currency valor, db::Currency jurosPendentes, db::Currency multaPendente,
               db::Currency jurosNovos, db::Currency multaNova);

// The rows an amount covers, oldest first: each row while something of the amount is left,
// the last one possibly only in part. `devidos` are the rows' amounts due in their order.
std::vector<int> PorValor(const std::vector<db::Currency>& devidos, db::Currency valor);

// One payment over several instalments in their order: the whole addition goes onto the first,
// the discount onto each up to what it owes, the rest to the next; each then takes what it
// owes with them, the last one reached only what is left of the payment.
class Rateio {
public:
    Rateio(db::Currency pago, db::Currency desconto, db::Currency acrescimo)
        : resto_(pago), desconto_(desconto), acrescimo_(acrescimo) {}

    // Something of the payment is still to be shared out.
    bool resta() const { return resto_ > db::Currency(); }

    struct Ajuste {
        db::Currency desconto, acrescimo;
    };
    // What the next instalment takes of the discount and addition, by what it owes before them.
    Ajuste ajusta(db::Currency devido);

    // Its share, given what it owes with them; `quita` tells whether that covers it all.
    db::Currency paga(db::Currency devido, bool& quita);

    db::Currency resto() const { return resto_; }

private:
    db::Currency resto_, desconto_, acrescimo_;
};

}  // namespace quitacao
