#pragma once
#include <QString>

namespace db {
class Connection;
}

namespace core {

// What a writer undid beyond what the clerk asked for (a payment that went with a cheque it
// shared), kept with the caller's transaction: the form reads it before the commit and tells it
// with its own sentence after. Outside a transaction nothing is kept.
void Anota(const QString& frase, db::Connection& c);
// The sentences noted in the connection's transaction, each after a space; empty when none.
QString Anotacoes(db::Connection& c);

}  // namespace core
