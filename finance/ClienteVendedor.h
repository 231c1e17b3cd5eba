#pragma once
#include <QString>

class QAbstractButton;
class TEditZk;

namespace finance {

// The customer's and the seller's codes of a form of money received (a receivable, a received
// cheque), each of its kind: an inactive or blocked record is refused, saying what it cannot
// generate in the form's words, a seller's code left empty leaves no commission, and a read-only
// code (a record shown) is not looked up, its name staying as shown.
struct ClienteVendedor {
    QString modulo;  // the caller key given to the pickers and the new customer's form
    // What an inactive or blocked one cannot generate: "lançamentos de contas a receber".
    QString geraClienteInativo, geraClienteBloqueado, geraVendedor;

    struct Campos {
        TEditZk *codigo, *nome;
        QAbstractButton *busca, *novo;
    };
    void liga(const Campos& cliente, const Campos& vendedor, TEditZk* comissao) const;
};

}  // namespace finance
