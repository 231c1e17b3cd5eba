#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "documents/BlocoPrazo.h"
#include "documents/Finalizacao.h"
#include "documents/Pagamentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

class BlocoCheques;
class TEditZk;
namespace db {
class DataSet;
}

// What a kind says on its cheque form.
struct PalavrasCheque {
    QString entradaMaior;  // the down payment above what is left to pay
    QString diferente;     // the cheques and the down payment do not add up to it
};

// Where a kind's cheque and instalment forms are laid out otherwise than the plain column of
// captioned fields.
struct LeiauteFormas {
    // Received cheques: the totals and the down payment framed in a group so captioned, under a
    // bold heading; none: unframed.
    QString grupoCheques, tituloCheques;
    // "Valor Total dos Descontos" just above the result of the cheque form.
    bool totalDescontos = false;
    // The captioned fields in two columns side by side, so the lists fit below on a small screen.
    bool duasColunas = false;
    // Tab runs through the instalment plan in the order its fields were made: the
    // classification's lists, then their buttons.
    bool prazoNaOrdemFeita = false;
};

// What a document kind gives its finishing windows: the pure members every kind must write, those
// the window (`TfFinalizaDocumento`) answers for every kind from the entry form and the kind's
// words, and the optional ones whose defaults suit a kind without them. A kind writes one
// adapter, a subclass of `TfFinalizaDocumento`; the payment forms reach the kind only through
// these.
class AdaptadorFinalizacao {
public:
    virtual ~AdaptadorFinalizacao() = default;

    // ---- What every kind gives.
    virtual const finalizacao::Tipo& tipo() const = 0;
    // The document shown, editable or, when consulted, read-only; false when the form closes
    // itself.
    virtual bool mostra() = 0;
    // The writers' request: the document, its total and discount (and the kind's invoice).
    virtual pagamento::VistaPedido pedido() const = 0;

    // ---- What the window answers, a kind overriding where it differs.
    // The payment form's row of the kind.
    virtual const finalizacao::FormaPagamento& linha() const = 0;
    virtual bool consultando() const = 0;
    // Its checks before the writer, each refusal shown.
    virtual bool confere() = 0;
    // After the commit: the in-memory row (`proprio` mirrors the payment form's own columns), the
    // message, the receipt and what the kind does next.
    virtual void concluida(const std::function<void(db::DataSet&)>& proprio) = 0;
    // The document's customer, whose credit the credit forms check (0: none), and its name.
    virtual qint64 idCliente() const = 0;
    virtual QString nomeCliente() const = 0;
    // The discounts' maximums (and whatever else the kind checks last).
    virtual bool limites() = 0;
    // The document's in-memory row, whose stored plan a consulted card form shows.
    virtual db::DataSet* registro() = 0;
    // A document of no value refused as the form opens (the form then closes itself).
    virtual bool recusaSemValor() = 0;
    // instalments: the code the instalments carry; the booklet.
    virtual QString codigoPrazo() const = 0;
    virtual void imprimeCarne(qint64 id) = 0;

    // ---- What a kind may give.
    // The second group of lines, the finishing moment and the advances, for the writers.
    virtual finalizacao::Complemento complemento() const { return {}; }
    // Before the writer's transaction: false after a refusal shown.
    virtual bool antesDeGravar() { return true; }
    // The advances' field, which the card, cheque and instalment forms list among their own.
    virtual TEditZk* campoAdiantamento() const { return nullptr; }
    // cheques: the document shown, and, for cheques the firm issues, their writer (by default
    // the received cheques').
    virtual bool mostraCheques() { return mostra(); }
    virtual void gravaCheques(const BlocoCheques& bloco, db::Currency entrada, db::Connection& c);
    // instalments: the day the due dates count from (none after a refusal shown); the writer (by
    // default the receivables') and what it adds to the in-memory row.
    virtual std::optional<QDate> inicioPrazo() { return QDate::currentDate(); }
    virtual void gravaPrazo(const pagamento::PrazoPedido& plano, db::Connection& c);
    virtual void espelhaPrazo(const pagamento::PrazoPedido& plano, db::DataSet& r) {
        Q_UNUSED(plano);
        Q_UNUSED(r);
    }
};
