#pragma once

namespace schema {

// The trigger that keeps every account's `contas.saldo` equal to the sum of its entries, moving
// it by the difference of each entry inserted, changed or deleted, in the writer's transaction.
// The engine names it in the text of an error raised inside it.
inline constexpr const char* kGatilhoSaldo = "LANCAMENTOS_CONTAS_SALDO";
extern const char* const kSqlGatilhoSaldo;

// Whether the database has it, read in the caller's transaction.
bool SaldoCorrentePresente();

// Brings the running balance to a database that lacks it, in the caller's transaction: every
// account's balance recomputed from its entries once (holding every account's row, so that no
// entry is written in between) and the trigger created. Throws on failure.
void CriaSaldoCorrente();

// The same in a transaction of its own when the trigger is missing; after one catalog read
// when it is there. Throws on failure.
void GaranteSaldoCorrente();

}  // namespace schema
