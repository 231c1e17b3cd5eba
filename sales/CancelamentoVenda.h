#pragma once
#include <QString>
#include <optional>

#include "platform/db/Connection.h"

// The undoing of a sale: every money, cheque, card, receivable, bank, commission and stock row
// written on its behalf, found by its module tags, cancelled or deleted through the writers
// that own them, and the sale cancelled with its reason or deleted with its items.
namespace vendas {

enum class Reversao { Cancelar, Excluir };

// "Cancelar" or "Excluir"; nullopt for any other text.
std::optional<Reversao> ReversaoPorNome(const QString& operacao);

// In the caller's transaction. The sale's row is held first, so a finishing or another reversal
// on another workstation either committed before (and is undone here) or waits and then finds
// the sale cancelled or gone. The log line ("Venda <código> cancelada." / "excluída.") is
// written inside. Throws core::Recusa ("Não foi possível encontrar a venda.", "Venda já
// cancelada") and whatever an undo refused; the caller rolls back the whole.
void CancelaOuExclui(qint64 idVenda, Reversao r, const QString& motivo,
                     db::Connection& c = db::Connection::instance());

// The same in a transaction of its own, as the list and the cancel dialog run it: true once
// committed; false after the rollback (the cause logged, nothing shown), and before beginning
// for the key 0 or an operation other than "Cancelar" and "Excluir".
bool CancelarExcluirVenda(qint64 idVenda, const QString& operacao, const QString& motivo,
                          db::Connection& c = db::Connection::instance());

}  // namespace vendas
