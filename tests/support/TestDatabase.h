#pragma once
#include <QString>

#include "platform/db/Connection.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TempFolder.h"

namespace test {

// A fresh embedded database, corvane.fdb in a temporary program folder, with the process
// connection open on it while the object lives.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    const TempFolder& folder() const { return folder_; }
    QString path() const { return folder_.file(QStringLiteral("corvane.fdb")); }
    db::ConnectionParams params() const;

private:
    TempFolder folder_;
};

}  // namespace test
