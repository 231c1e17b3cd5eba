#include "tests/support/TestDatabase.h"

#include <firebird/Interface.h>

#include <QFile>

#include "tests/support/ModeloEmCache.h"

namespace test {
namespace {

// Raise when Connection::createDatabase changes what it makes (page size, character set).
constexpr int kRevisaoVazio = 1;

// An empty database is created once per engine version and kept in the build folder; each
// test copies it: a copy costs a millisecond, creating one the better part of a second.
QString emptyTemplate(const db::ConnectionParams& like) {
    static QString path;
    if (path.isEmpty()) {
        const unsigned versao =
            Firebird::fb_get_master_interface()->getUtilInterface()->getClientVersion();
        const QString nome = QStringLiteral("vazio-%1-%2.%3.fdb")
                                 .arg(kRevisaoVazio)
                                 .arg(versao >> 8)
                                 .arg(versao & 0xFF);
        path = modeloEmCache(nome, [&like](const QString& caminho) {
            db::ConnectionParams p = like;
            p.database = caminho;
            db::Connection::instance().createDatabase(p, false);
            db::Connection::instance().close();
        });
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

TestDatabase::~TestDatabase() {
    db::Connection::instance().close();
}

db::ConnectionParams TestDatabase::params() const {
    db::ConnectionParams p;
    p.database = path();
    p.password = QStringLiteral("masterkey");
    return p;
}

}  // namespace test
