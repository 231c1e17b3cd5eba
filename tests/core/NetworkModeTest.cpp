#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "core/startup/DataModuleConexao.h"
#include "core/startup/uAbertura.h"
#include "platform/db/ErrorCause.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/ArquivoDeLog.h"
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

TEST_F(NetworkModeTest, WrongPasswordIsToldAsTheWrongPasswordAndOffersTheDialog) {
    const QByteArray right = qgetenv("CORVANE_DB_PASSWORD");
    qputenv("CORVANE_DB_PASSWORD", "senha-errada");
    sys::IniFile(program.file("Config.ini")).writeString("PASTA", "PATH", remoteFolder);
    dialogs.onModal([](QDialog& d) { d.findChild<QPushButton*>("btnSair")->click(); });
    test::ArquivoDeLog log;
    TfAbertura().FormShow();
    qputenv("CORVANE_DB_PASSWORD", right);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Which password is meant, and where it is changed; the database was found, so nothing of a
    // folder that could not be found, and the engine's English only in the log.
    const QString texto = dialogs.lastText();
    EXPECT_TRUE(texto.startsWith(db::causeText(db::Cause::Login))) << texto.toStdString();
    for (const char* trecho :
         {"administrador (SYSDBA) do servidor", "/etc/firebird/3.0/SYSDBA.password",
          "\"Senha do Banco de Dados\"", "Utilitários->Configuração do Banco de Dados",
          "Caso não consiga resolver entre em contato"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho;
    for (const char* trecho : {"Não consegui encontrar", "caminho da rede", "user name"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(trecho), Qt::CaseInsensitive)) << trecho;
    const QStringList recusa = log.linhas(QStringLiteral("Senha do banco de dados recusada"));
    ASSERT_EQ(recusa.size(), 1);
    EXPECT_TRUE(recusa[0].contains(QStringLiteral("user name"), Qt::CaseInsensitive))
        << recusa[0].toStdString();
    EXPECT_FALSE(texto.contains("senha-errada"));  // the secret is never shown
    EXPECT_FALSE(db::Connection::instance().isOpen());
    EXPECT_TRUE(ui::terminationRequested());
}

// A new workstation given its server by the start command: the dialog proposes the server and
// asks the password; "Gravar" keeps it beside Config.ini for this user alone, never in Config.ini,
// and the start-up then connects with it, with nothing in the environment.
TEST_F(NetworkModeTest, PasswordTypedInTheDialogIsKeptBesideConfigIniForThisUserAlone) {
    const QByteArray certa = qgetenv("CORVANE_DB_PASSWORD");
    qunsetenv("CORVANE_DB_PASSWORD");
    qputenv("CORVANE_SERVIDOR", remoteFolder.toUtf8());
    const auto restaura = qScopeGuard([&] {
        qputenv("CORVANE_DB_PASSWORD", certa);
        qunsetenv("CORVANE_SERVIDOR");
    });
    const QString ini = program.file("Config.ini"), senha = program.file("senha-banco.txt");
    QStringList recusas;
    dialogs.onModal([&](QDialog& d) {
        auto* caminho = d.findChild<QLineEdit*>("edPathDados");
        auto* campo = d.findChild<QLineEdit*>("edSenha");
        EXPECT_EQ(caminho->text(), remoteFolder);
        EXPECT_EQ(campo->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(campo->text().isEmpty());
        // Keyboard only: Tab goes from the folder to the password, then to "Gravar".
        caminho->setFocus();
        QTest::keyClick(caminho, Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), campo);
        QTest::keyClicks(campo, "senha-errada");
        QTest::keyClick(campo, Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), d.findChild<QPushButton*>("btnSalvar_Dados"));
        d.findChild<QPushButton*>("btnSalvar_Dados")->click();
        recusas = dialogs.texts();
        // What was refused is what is corrected: the password, selected to be typed over.
        EXPECT_EQ(d.focusWidget(), campo);
        EXPECT_EQ(campo->selectionLength(), campo->text().size());
        EXPECT_FALSE(QFile::exists(ini));  // nothing written for a refused password
        EXPECT_FALSE(QFile::exists(senha));
        campo->clear();
        QTest::keyClicks(campo, QString::fromUtf8(certa));
        d.findChild<QPushButton*>("btnSalvar_Dados")->click();
    });
    TfAbertura().FormShow();
    ASSERT_EQ(recusas.size(), 1);
    EXPECT_TRUE(recusas[0].contains("/etc/firebird/3.0/SYSDBA.password"));
    // Told over the window it names: typed here, not "at start-up or from the menu".
    EXPECT_TRUE(recusas[0].contains("\"Senha do Banco de Dados\" nesta janela"))
        << recusas[0].toStdString();
    EXPECT_FALSE(recusas[0].contains("Utilitários->")) << recusas[0].toStdString();
    // A password changed after the install is the one meant.
    EXPECT_TRUE(recusas[0].contains("se foi trocada depois, a nova")) << recusas[0].toStdString();
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.lastText().toStdString();
    ASSERT_TRUE(db::Connection::instance().isOpen());
    EXPECT_FALSE(db::Connection::instance().params().commitRetaining);  // start-up's own
    EXPECT_EQ(db::Connection::instance().params().database, TdmConexao::CaminhoBanco(remoteFolder));

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(certa));
    EXPECT_EQ(QFileInfo(senha).permissions() &
                  ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              QFileDevice::Permissions());
    EXPECT_EQ(TdmConexao::SenhaAdministrador(), QString::fromUtf8(certa));
}

// The kept password gone stale: the window opens on the password field, selected. A technician
// who types the password over the folder instead is refused, and corvane.log keeps neither that
// text nor the engine's words that repeat it, only that the folder was refused and why; the
// folder and the password then typed where they belong are accepted, and the folder logged.
TEST_F(NetworkModeTest, AStalePasswordIsAskedInItsFieldAndNothingTypedAndRefusedIsLogged) {
    const QByteArray certa = qgetenv("CORVANE_DB_PASSWORD");
    qunsetenv("CORVANE_DB_PASSWORD");
    const auto restaura = qScopeGuard([&] { qputenv("CORVANE_DB_PASSWORD", certa); });
    sys::IniFile(program.file("Config.ini")).writeString("PASTA", "PATH", remoteFolder);
    GravaSenhaBanco(QStringLiteral("senha-velha"));
    const QString digitada = QString::fromUtf8(certa);
    test::ArquivoDeLog log;
    QStringList recusas;
    dialogs.onModal([&](QDialog& d) {
        auto* caminho = d.findChild<QLineEdit*>("edPathDados");
        auto* campo = d.findChild<QLineEdit*>("edSenha");
        auto* gravar = d.findChild<QPushButton*>("btnSalvar_Dados");
        EXPECT_EQ(d.focusWidget(), campo);
        EXPECT_EQ(campo->selectedText(), QStringLiteral("senha-velha"));
        // Typed over the folder all the same.
        caminho->setFocus();
        caminho->selectAll();
        QTest::keyClicks(caminho, digitada);
        gravar->click();
        recusas = dialogs.texts();
        EXPECT_TRUE(d.isVisible());
        caminho->setText(remoteFolder);
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, digitada);
        gravar->click();
    });
    TfAbertura().FormShow();
    ASSERT_EQ(recusas.size(), 2) << recusas.join(u'|').toStdString();
    EXPECT_TRUE(recusas[0].contains("/etc/firebird/3.0/SYSDBA.password"));  // start-up's box
    EXPECT_TRUE(recusas[1].contains("Não consegui encontrar o banco de dados"));
    ASSERT_TRUE(db::Connection::instance().isOpen());
    EXPECT_EQ(TdmConexao::SenhaAdministrador(), digitada);

    EXPECT_TRUE(log.linhas(digitada).isEmpty()) << log.linhas(digitada).join(u'\n').toStdString();
    EXPECT_EQ(
        log.linhas("Caminho do banco de dados recusado (o texto digitado não é registrado): " +
                   db::causeText(db::Cause::FileMissing))
            .size(),
        1);
    EXPECT_EQ(log.linhas("Banco de dados configurado em Config.ini: " + remoteFolder).size(), 1);
}

}  // namespace
