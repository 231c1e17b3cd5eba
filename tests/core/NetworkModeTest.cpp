#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/startup/DataModuleConexao.h"
#include "core/startup/uAbertura.h"
#include "platform/db/ErrorCause.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

namespace {

// Network mode against the loopback server the test command starts (CORVANE_TEST_SERVER =
// "host/port"). The database lives in a folder the server reaches.
class NetworkModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = qEnvironmentVariable("CORVANE_TEST_SERVER");
        if (server.isEmpty())
            GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
        QDir(dbFolder.path()).mkpath(".");
        remoteFolder = server + ":" + dbFolder.path();
        db::ConnectionParams p;
        p.database = TdmConexao::CaminhoBanco(remoteFolder);
        p.password = TdmConexao::SenhaAdministrador();
        db::Connection::instance().createDatabase(p, false);
        db::Connection::instance().close();
    }
    void TearDown() override {
        db::Connection::instance().close();
        ui::clearTerminationRequest();
    }

    QString server, remoteFolder;
    QTemporaryDir dbFolder;
    test::TempFolder program;
    test::ScriptedDialogs dialogs;
};

TEST_F(NetworkModeTest, ConfigIniWithHostConnectsThroughTheServer) {
    sys::IniFile(program.file("config.INI")).writeString("PASTA", "PATH", remoteFolder);
    TfAbertura().FormShow();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.lastText().toStdString();
    ASSERT_TRUE(db::Connection::instance().isOpen());
    db::Query q(
        "select mon$remote_protocol from mon$attachments where mon$attachment_id = "
        "current_connection");
    EXPECT_EQ(q.scalar().toString().trimmed(), "TCPv4");
    db::Query::execute("create table t (nome varchar(20))");
    db::Query::execute("insert into t values (:n)", {{"n", "Conceição"}});
    EXPECT_EQ(db::Query("select nome from t").scalar().toString(), "Conceição");
}

TEST_F(NetworkModeTest, WrongPasswordIsRefusedWithTheFolderErrorAndDialog) {
    const QByteArray right = qgetenv("CORVANE_DB_PASSWORD");
    qputenv("CORVANE_DB_PASSWORD", "senha-errada");
    sys::IniFile(program.file("Config.ini")).writeString("PASTA", "PATH", remoteFolder);
    dialogs.onModal([](QDialog& d) { d.findChild<QPushButton*>("btnSair")->click(); });
    TfAbertura().FormShow();
    qputenv("CORVANE_DB_PASSWORD", right);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith(
        db::causeText(db::Cause::Login) +
        "\r\rNão consegui encontrar o banco de dados, mensagem de erro:"));
    EXPECT_FALSE(dialogs.lastText().contains("senha-errada"));  // the secret is never shown
    EXPECT_FALSE(db::Connection::instance().isOpen());
    EXPECT_TRUE(ui::terminationRequested());
}

}  // namespace
