#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

namespace test {
namespace {

// An empty database is created once per process and copied for each test: a copy costs a
// millisecond, creating one the better part of a second.
QString emptyTemplate(const db::ConnectionParams& like) {
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        db::ConnectionParams p = like;
        p.database = dir.filePath(QStringLiteral("template.fdb"));
        db::Connection::instance().createDatabase(p, false);
        db::Connection::instance().close();
        path = p.database;
    }
    return path;
}

}  // namespace

TestDatabase::TestDatabase() {
    const db::ConnectionParams p = params();
    if (!QFile::copy(emptyTemplate(p), path()))
        throw db::Error(QStringLiteral("Não foi possível copiar o banco de testes."));
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    db::Connection::instance().open(p);
}

TestDatabase::~TestDatabase() { db::Connection::instance().close(); }

db::ConnectionParams TestDatabase::params() const {
    db::ConnectionParams p;
    p.database = path();
    p.password = QStringLiteral("masterkey");
    return p;
}

}  // namespace test
