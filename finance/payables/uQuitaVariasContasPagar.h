#pragma once
#include "finance/QuitaVarias.h"

class TfSelecionaContaBancaria;
class TfQuitarChequeEmitido;

// "Quita Várias Parcelas de Contas a Pagar": one payment to a supplier over several open
// instalments, in cash, by bank debit or with one issued cheque for the whole amount.
class TfQuitaVariasContasPagar : public finance::TfQuitaVarias {
    Q_OBJECT
public:
    explicit TfQuitaVariasContasPagar(QWidget* parent = nullptr);

    TfSelecionaContaBancaria* const seletorConta;
    TfQuitarChequeEmitido* const dadosCheque;

protected:
    bool quita(const Quitacao& q) override;
};
