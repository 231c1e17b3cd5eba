#pragma once
#include <QString>

#include "platform/db/Connection.h"

// The undoing of a service order: every stock, money, commission and advance row written on its
// behalf, found by its module tags, cancelled or deleted through the writers that own them, and
// the order cancelled with its reason or deleted with its lines.
namespace ordens_servicos {

// In the caller's transaction; `operacao` is "Cancelar" or "Excluir". The order's row is held
// first, so a finishing or another reversal on another workstation either committed before (and
// is undone here) or waits and then finds the order cancelled or gone. The log line is written
// inside. Throws core::Recusa ("Não foi possível encontrar a ordem de serviços.", "Ordem de
// serviços já cancelada.") and whatever an undo refused; the caller rolls back the whole.
void CancelaOuExclui(qint64 IdOrdemServicos, const QString& Operacao, const QString& Motivo,
                     db::Connection& c = db::Connection::instance());

// The same in a transaction of its own, as the list and the cancel dialog run it: true once
// committed; false after the rollback (the cause logged, nothing shown), and at once for the key
// 0 or an operation other than "Cancelar" and "Excluir".
bool CancelarExcluir(qint64 IdOrdemServicos, const QString& Operacao, const QString& Motivo,
                     db::Connection& c = db::Connection::instance());

}  // namespace ordens_servicos
