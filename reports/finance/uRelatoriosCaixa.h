#pragma once
#include <QString>

#include "reports/road/Parametros.h"

namespace relatorio {
struct Declaracao;
}

// The cash book for a period: every entry (optionally after the balance carried from before),
// or the credits or the debits alone. Reads the database and writes nothing.
class TfRelatoriosCaixa {
public:
    // Totals of credits, debits and the balance; with ComSaldoAnterior a "SALDO ANTERIOR" row,
    // dated the day before the period, carries every entry before it, so the balance is the
    // cash at the end of the period.
    static void GeraCaixaI(const relatorio::Parametros& p, bool ComSaldoAnterior);
    // DC "C": the credits alone; anything else: the debits.
    static void GeraCaixaDCI(const relatorio::Parametros& p, const QString& DC);

    static const relatorio::Declaracao& CaixaI();
    static const relatorio::Declaracao& CaixaDCI();
};

// Binds the cash-book routines to their names in the key tables.
void RegistraRelatoriosCaixa();
