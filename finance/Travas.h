#pragma once
#include <QString>

#include "core/Identificadores.h"
#include "platform/db/Connection.h"

namespace db {
class Query;
}

// Row locks and serialised numbers for the finance writers, so that two workstations never
// act on the same status or hand out the same number. Both hold their lock until the caller's
// transaction ends; outside a transaction they only read.
namespace finance {

// Runs a one-row "SELECT ... WITH LOCK" and holds the row. A workstation that waited on it and
// saw it committed by another reads it again, so the status it then sees is the current one.
// True when the row exists; the caller reads the values and closes the query.
bool LeTravado(db::Query& q);

// Takes the named counter of `controle` (created on first use) until the transaction ends:
// every other workstation asking for it waits until then.
void TravaNumeracao(const QString& nome, db::Connection& c = db::Connection::instance());

// MAX(coluna) + 1 under the named counter, so a number handed out inside a transaction is
// never handed to another workstation before that transaction ends; consecutive calls in one
// transaction see its own inserts and give consecutive numbers.
qint64 ProximoNumeroSerializado(const QString& trava, core::NomeSql tabela, core::NomeSql coluna,
                                db::Connection& c = db::Connection::instance());

}  // namespace finance
