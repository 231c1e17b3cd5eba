#pragma once
#include <functional>

#include "finance/QuitaVarias.h"

class PedidoPagamento;

// "Quita Várias Parcelas de Contas a Receber": one payment of a customer over several open
// instalments, each with its late charges as of the receipt date, in cash, by credit to an
// account, with one received cheque or by card; one customer receipt is offered after the
// commit.
class TfQuitaVariasContasReceber : public finance::TfQuitaVarias {
    Q_OBJECT
public:
    explicit TfQuitaVariasContasReceber(QWidget* parent = nullptr);

    PedidoPagamento* const pagamento;  // the account, cheque and card dialogs
    // Run after each receipt (the receivables list reads its rows again).
    std::function<void()> aoReceber;

protected:
    bool quita(const Quitacao& q) override;
};
