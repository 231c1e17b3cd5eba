#include "tests/support/TestDatabase.h"

namespace test {

TestDatabase::TestDatabase() { db::Connection::instance().createDatabase(params()); }

TestDatabase::~TestDatabase() { db::Connection::instance().close(); }

db::ConnectionParams TestDatabase::params() const {
    db::ConnectionParams p;
    p.database = path();
    p.password = QStringLiteral("masterkey");
    return p;
}

}  // namespace test
