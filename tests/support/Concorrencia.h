#pragma once
#include <QString>

namespace db {
class Connection;
}

namespace test {

// Waits (up to 10 s) until another attachment has a statement containing `trechoSql` running,
// i.e. blocked on a row lock; watched through `monitor`'s monitoring tables. True when seen.
bool AguardaOutraConexaoBloqueada(db::Connection& monitor, const QString& trechoSql);

}  // namespace test
