#pragma once
#include <QString>
#include <optional>

#include "platform/db/Connection.h"

// The end of a service-order quote: cancelled with its reason or deleted with its lines. A quote
// moves no stock and no money, so nothing else is undone; an order made from it stays as it is.
namespace orcamentos_os {

// The quote's stored situation read under its row lock, inside the caller's transaction; none
// when the quote does not exist. A cancel, a conversion or a change made from another
// workstation either committed before or waits until this transaction ends.
std::optional<QString> SituacaoTravada(qint64 IdOrcamentoOrdemServicos, db::Connection& c);

// In the caller's transaction; `Operacao` is "Cancelar" or "Excluir". Throws core::Recusa ("Não
// foi possível encontrar o orçamento de ordem de serviços.", "Orçamento de ordem de serviços já
// cancelado.") and what the database refused; the caller rolls back.
void CancelaOuExclui(qint64 IdOrcamentoOrdemServicos, const QString& Operacao,
                     const QString& Motivo, db::Connection& c = db::Connection::instance());

// The same in a transaction of its own: true once committed; false after the rollback (the
// cause logged, nothing shown), and at once for the key 0.
bool CancelarExcluir(qint64 IdOrcamentoOrdemServicos, const QString& Operacao,
                     const QString& Motivo, db::Connection& c = db::Connection::instance());

}  // namespace orcamentos_os
