// The cause of a failure to open a database, read from the engine's own codes.
#include <firebird/Interface.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>

#include "platform/db/Connection.h"
#include "platform/db/ErrorCause.h"
#include "tests/support/TestDatabase.h"

namespace {

// Gives back the error that opening `database` threw, or nullopt when it opened, so a caller must
// assert the result before reading it. Only the path and password are set; the other parameters
// keep the defaults of ConnectionParams.
std::optional<db::Error> falhaAoAbrir(const QString& database,
                                      const QString& senha = QStringLiteral("masterkey")) {
    db::ConnectionParams p;
    p.database = database;
    p.password = senha;
    try {
        db::Connection c;
        c.open(p);
    } catch (const db::Error& e) {
        return e;
    }
    return std::nullopt;
}

// Empty when the variable is not set; the server test then sends an empty password, not the
// default of falhaAoAbrir.
QString serverPassword() {
    return qEnvironmentVariable("CORVANE_DB_PASSWORD");
}

TEST(ErrorCause, WhatTheEmbeddedEngineReports) {
    QTemporaryDir dir;
    QFile lixo(dir.filePath("lixo.fdb"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(64 * 1024, '\x5a'));
    // Closed before the engine opens it, since QFile may still hold written bytes in its buffer.
    lixo.close();
    QFile curto(dir.filePath("curto.fdb"));
    ASSERT_TRUE(curto.open(QIODevice::WriteOnly));
    curto.write("isto não é um banco\n");
    curto.close();
    // Two rows rest on lixo.fdb, written above: once opened as a database, once used as a folder
    // in a path, which fails because it is a plain file. The last row names the same absent
    // nada.fdb as the first, but behind a host and port, so the connection fails before the file
    // matters.
    const struct {
        const char* nome;
        QString database;
        db::Cause causa;
    } casos[] = {
        {"arquivo ausente", dir.filePath("nada.fdb"), db::Cause::FileMissing},
        {"pasta ausente", dir.filePath("nao/existe/corvane.fdb"), db::Cause::FileMissing},
        {"um arquivo no lugar da pasta", dir.filePath("lixo.fdb/corvane.fdb"),
         db::Cause::FileMissing},
        {"arquivo de outro tipo", dir.filePath("lixo.fdb"), db::Cause::NotADatabase},
        {"arquivo curto demais", dir.filePath("curto.fdb"), db::Cause::NotADatabase},
        {"servidor que não atende", QStringLiteral("127.0.0.1/1:") + dir.filePath("nada.fdb"),
         db::Cause::Unreachable},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto erro = falhaAoAbrir(c.database);
        ASSERT_TRUE(erro);
        EXPECT_EQ(db::causeOf(*erro), c.causa) << erro->message().toStdString();
        EXPECT_FALSE(db::causeText(c.causa).isEmpty());
    }
}

// Failures that need conditions a test cannot always make (a user without rights, a server
// that drops us), as the engine reports them.
TEST(ErrorCause, CodeTable) {
    // The whole list and the system's errno decide together: isc_io_error with isc_io_open_err is
    // NoPermission with EACCES or EROFS, but FileMissing with 0.
    const struct {
        const char* nome;
        std::vector<long> codigos;
        int sistema;
        db::Cause causa;
    } casos[] = {
        {"arquivo só de leitura", {isc_no_priv}, 0, db::Cause::NoPermission},
        {"arquivo sem permissão", {isc_io_error, isc_io_open_err}, EACCES, db::Cause::NoPermission},
        {"disco só de leitura", {isc_io_error, isc_io_open_err}, EROFS, db::Cause::NoPermission},
        {"servidor não explicou", {isc_io_error, isc_io_open_err}, 0, db::Cause::FileMissing},
        {"aberto por outro motor", {isc_io_error, isc_already_opened}, 0, db::Cause::InUse},
        {"senha", {isc_login}, 0, db::Cause::Login},
        {"nome do servidor",
         {isc_network_error, isc_net_lookup_err, isc_host_unknown},
         0,
         db::Cause::Unreachable},
        {"conexão caiu", {isc_network_error, isc_net_read_err}, 0, db::Cause::ConnectionLost},
        {"conexão perdida", {isc_att_shutdown}, 0, db::Cause::ConnectionLost},
        {"erro de SQL", {isc_dsql_error, isc_sqlerr}, 0, db::Cause::Other},
        {"sem código", {}, 0, db::Cause::Other},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // front() on an empty vector is undefined, so the row without codes passes 0.
        db::Error e(QStringLiteral("texto do motor"), c.codigos.empty() ? 0 : c.codigos.front());
        // The constructor takes just the first code, which several rows share; the rest of the
        // list and the errno arrive here.
        e.setDetails(c.codigos, c.sistema);
        EXPECT_EQ(db::causeOf(e), c.causa);
    }
    // Other has no text of its own, unlike the causes checked in the embedded test.
    EXPECT_TRUE(db::causeText(db::Cause::Other).isEmpty());
}

// Against the loopback server the test command starts.
TEST(ErrorCause, WhatTheServerReports) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
    test::TestDatabase banco;  // the embedded engine holds this file while it is open
    const QString remoto = servidor + QLatin1Char(':');

    auto erro = falhaAoAbrir(remoto + banco.path(), serverPassword());
    ASSERT_TRUE(erro);
    EXPECT_EQ(db::causeOf(*erro), db::Cause::InUse) << erro->message().toStdString();

    // This path was never created, so the embedded engine's hold on the other file does not affect
    // it.
    erro = falhaAoAbrir(remoto + banco.folder().file("nada.fdb"), serverPassword());
    ASSERT_TRUE(erro);
    EXPECT_EQ(db::causeOf(*erro), db::Cause::FileMissing) << erro->message().toStdString();

    // Lets go of the file first, so that the wrong password is what fails and not the InUse seen
    // above.
    db::Connection::instance().close();
    erro = falhaAoAbrir(remoto + banco.path(), QStringLiteral("senha-errada"));
    ASSERT_TRUE(erro);
    EXPECT_EQ(db::causeOf(*erro), db::Cause::Login) << erro->message().toStdString();
}

}  // namespace
