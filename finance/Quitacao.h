#pragma once
#include <QDate>
#include <functional>
#include <optional>
#include <utility>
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
// `multaNova`: the charges of the days since (a fine only while none was fixed before). What is
// left unpaid of them adds to what is still owed of the old.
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

// What payments change of an instalment.
struct Estado {
    db::Currency pago, juros, multa;            // paid, and of it the interest and the fine
    db::Currency jurosAReceber, multaAReceber;  // owed from an earlier partial payment
    db::Currency desconto, acrescimo;
    QDate ultimo;  // the last payment
};

// What one payment changed of its instalment beyond the amounts it adds, kept on its row so
// that deleting it gives that state back.
struct Antes {
    db::Currency jurosAReceber, multaAReceber;
    QDate ultimo;
    db::Currency desconto, acrescimo;  // shared out onto the instalment by this payment
};

// One payment as its row keeps it; `antes` is missing on rows written before it was kept.
struct Feito {
    qint64 id = 0;
    db::Currency valor, juros, multa;
    QDate data;
    std::optional<Antes> antes;
};

// The late charges due on a date over a state: interest and fine (none on payables).
using Encargos =
    std::function<std::pair<db::Currency, db::Currency>(const Estado&, const QDate& data)>;

struct SemFeito {
    Estado estado;
    // The payments after the deleted one, split again over the state it leaves, to write back.
    struct Refeito {
        qint64 id = 0;
        db::Currency juros, multa;
        Antes antes;
    };
    std::vector<Refeito> refeitos;
    // An old payment: only its amounts came off and the owed charges, which cannot be told,
    // were zeroed.
    bool encargosZerados = false;
};
// The instalment `atual` without payment `sai`: back to what it held before it, then the
// payments after it (`outros`: every remaining one, in key order) made again over that state
// in their order, each with the charges of its own date, so that it is what it would be had
// `sai` never been made. A payment kept without its earlier state (it or a later one) only
// takes its amounts off, with the latest remaining date as the last.
SemFeito SemPagamento(Estado atual, const Feito& sai, const std::vector<Feito>& outros,
                      const Encargos& encargos);

}  // namespace quitacao
