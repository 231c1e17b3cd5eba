#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// SQL with ":name" parameters turned into "?" markers. Names are upper-cased; `order` gives, for
// each marker, the index of its name in `names`. DDL and PSQL bodies (CREATE, ALTER, RECREATE,
// EXECUTE BLOCK...) are left alone: their ":var" are the language's own variables.
struct SqlParams {
    QString sql;
    QStringList names;
    std::vector<int> order;
    // The statement reads WITH LOCK: the engine locks each row as it is fetched.
    bool withLock = false;
};

SqlParams parseSqlParams(const QString& sql);

}  // namespace db
