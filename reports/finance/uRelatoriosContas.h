#pragma once
#include <QString>

#include "reports/road/Parametros.h"

namespace relatorio {
struct Declaracao;
}
class TfLancamentosContas;

// The statement of one bank account: the balance carried from before, each entry of the period
// with the balance it leaves, and the period's credits, debits and balance.
class TfRelatoriosContas {
public:
    // From the reports menu (`TfDatasConta`): the routine reads the rows itself, the opening row
    // and the running balances kept in memory only.
    static void GeraLancamentosContasI(const relatorio::Parametros& p);
    // From the statement screen: prints the rows, balances and totals the screen holds, leaving
    // its rows open.
    static void GeraLancamentosContasI(const TfLancamentosContas& tela);

    static const relatorio::Declaracao& LancamentosContasI();
};

// Binds the statement to its key and to the statement screen's print button.
void RegistraRelatoriosContasBancarias();
