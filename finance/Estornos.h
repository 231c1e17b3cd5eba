#pragma once
#include <QString>

#include "platform/db/Connection.h"

// The words a reversal notes (core::Anota) for the money it gave back, so the clerk reads what
// left or came back to the cash book and the accounts after the form's own sentence.
namespace finance {

// What the cash-book and bank rows of tag `modulo` and key `idModulo` did to each place, as
// their undoing changes it: "R$ 150,00 saíram do caixa" for a credit, "R$ 150,00 voltaram à
// conta BB" for a debit, joined by " e "; empty when there is none. Read before they go.
QString DinheiroDosLancamentos(const QString& modulo, qint64 idModulo, db::Connection& c);

// Notes "O dinheiro foi estornado: <dinheiro>." in the caller's transaction; nothing for an
// empty `dinheiro`.
void AnotaEstorno(const QString& dinheiro, db::Connection& c);

}  // namespace finance
