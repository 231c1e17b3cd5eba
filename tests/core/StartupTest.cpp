/*
 * Runs the program's start-up and its database-folder dialog against a real database in a folder
 * of its own. Each case lays out the program folder (a single marker, a Config.ini or neither),
 * scripts what the user does in the dialog, and lets the splash connect; it then checks the
 * connection, the boxes shown and whether the program was asked to end. The script has to be
 * registered before the call that opens the dialog, because that call returns once the dialog is
 * done. The connection and the termination request are shared by the whole process, so both are
 * reset between cases and, where a case loops, between rounds.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QUuid>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/startup/DataModuleConexao.h"
#include "core/startup/ProgramaPrincipal.h"
#include "core/startup/uAbertura.h"
#include "core/startup/uConfigBancoDados.h"
#include "platform/db/ErrorCause.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

db::Connection& conexao() {
    return db::Connection::instance();
}

// A program folder holding a database; the connection starts closed, as at launch.
class StartupTest : public ::testing::Test {
protected:
    // The database member is built before SetUp runs and leaves the connection open on its folder.
    // Without this close, a case could pass on that connection even if the start-up opened
    // nothing.
    void SetUp() override { conexao().close(); }
    // The request outlives the test that raised it; left set, it would satisfy or break the next
    // case's check of terminationRequested.
    void TearDown() override { ui::clearTerminationRequest(); }

    QString folder() const { return database.folder().path(); }
    QString iniPath() const { return database.folder().file("Config.ini"); }
    void writeConfig(const QString& path) {
        sys::IniFile(iniPath()).writeString("PASTA", "PATH", path);
    }
    QString configuredPath() const { return sys::IniFile(iniPath()).readString("PASTA", "PATH"); }
    // Compares the name as exact text before running the query, so a connection still open on
    // another folder does not count, and a closed one is never queried. A doubled separator or an
    // upper-case file name fails here too, which is why the cases about those compare the
    // parameter themselves.
    bool connectedTo(const QString& dir) const {
        return conexao().isOpen() && conexao().params().database == dir + "/corvane.fdb" &&
               db::Query("select 1 from rdb$database").scalar().toInt() == 1;
    }
    // The splash's connection, opened where it waits for it or started on another thread first,
    // as the program's start-up does.
    static void conecta(bool iniciada) {
        TfAbertura abertura;
        if (iniciada) abertura.IniciaConexao();
        abertura.FormShow();
    }
    // The cast is unchecked, so the dialog must be a TfConfigBancoDados. `button` is an object
    // name, not a caption, and must exist in the dialog: findChild returns null for a name it does
    // not find.
    static void typeAndClick(QDialog& d, const QString& path, const char* button) {
        auto& dlg = static_cast<TfConfigBancoDados&>(d);
        dlg.edPathDados->setText(path);
        dlg.findChild<QPushButton*>(button)->click();
    }

    test::TestDatabase database;
    test::ScriptedDialogs dialogs;
};

TEST_F(StartupTest, SingleMarkerWinsOverConfigIni) {
    database.folder().touch("SINGLE");  // names match without regard to case
    // This folder does not exist, so following Config.ini would fail with a box. A silent
    // connection shows that the marker decided.
    writeConfig("/nao/existe");
    for (const bool iniciada : {false, true}) {
        SCOPED_TRACE(iniciada);
        // The second round must also start closed, or the first round's connection would pass its
        // checks.
        conexao().close();
        conecta(iniciada);
        EXPECT_TRUE(connectedTo(folder()));
        // Start-up connects without commitRetaining, while a connection made by the folder dialog
        // has it on. Later cases read this flag to tell which of the two left the connection open.
        EXPECT_FALSE(conexao().params().commitRetaining);
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_TRUE(dialogs.modalClasses.empty());
    }
}

// Each failure to open says first, in Portuguese, what the engine's codes tell, then the
// usual text with the engine's own message, in a warning box.
TEST_F(StartupTest, SingleModeFailuresPutTheirCauseFirstAndEnd) {
    const struct {
        const char* nome;
        QByteArray conteudo;  // of corvane.fdb; null: no file
        db::Cause causa;
    } casos[] = {
        {"sem arquivo", QByteArray(), db::Cause::FileMissing},
        {"arquivo que não é banco", QByteArray(64 * 1024, 'x'), db::Cause::NotADatabase},
    };
    for (const auto& c : casos)
        for (const bool iniciada : {false, true}) {
            SCOPED_TRACE(c.nome);
            SCOPED_TRACE(iniciada);
            // Two contents by two ways of connecting make four rounds on one fixture. A request or
            // box left from the round before would make the termination check pass for nothing and
            // the count of one box fail.
            ui::clearTerminationRequest();
            dialogs.clear();
            // The newest temporary folder becomes the program's folder, so the start-up looks here
            // and not in the fixture's folder, which holds a good database.
            test::TempFolder pasta;
            pasta.touch("single");
            if (!c.conteudo.isNull()) pasta.write("corvane.fdb", c.conteudo);
            conecta(iniciada);
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].kind, ui::MessageKind::Warning);
            EXPECT_EQ(dialogs.shown[0].title, "Aviso");
            const QString text = dialogs.lastText();
            EXPECT_TRUE(text.startsWith(
                db::causeText(c.causa) +
                "\r\rNão consegui encontrar o banco de dados as "
                "possíveis causas podem ser:\r 1 - Verifique se o arquivo CORVANE.FDB"))
                << text.toStdString();
            // The fault lies in the file, so the causes listed must not send the user after the
            // client library, under either spelling of its name.
            EXPECT_FALSE(text.contains("libfbclient", Qt::CaseInsensitive) ||
                         text.contains("FBCLIENT"));
            EXPECT_TRUE(text.contains(" E diga o código de erro:"));
            EXPECT_TRUE(ui::terminationRequested());
            EXPECT_FALSE(conexao().isOpen());
        }
}

TEST_F(StartupTest, UnreachableServerSaysSoBeforeTheFolderErrorText) {
    writeConfig("127.0.0.1/1:/srv/corvane");  // nothing listens on port 1
    dialogs.onModal([](QDialog& d) { static_cast<TfConfigBancoDados&>(d).btnSair->click(); });
    for (const bool iniciada : {false, true}) {
        SCOPED_TRACE(iniciada);
        ui::clearTerminationRequest();
        dialogs.clear();
        dialogs.modalClasses.clear();
        conecta(iniciada);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Aviso");
        EXPECT_TRUE(dialogs.lastText().startsWith(
            db::causeText(db::Cause::Unreachable) +
            "\r\rNão consegui encontrar o banco de dados, mensagem de erro:"));
        // With the single marker a failure ends the program; with a folder from Config.ini it
        // leads to the dialog, where the user can correct the path.
        EXPECT_EQ(dialogs.modalClasses, std::vector<QString>{"TfConfigBancoDados"});
    }
}

TEST_F(StartupTest, DatabaseFileNameMatchesWithoutRegardToCase) {
    conexao().close();
    ASSERT_TRUE(QFile::rename(database.path(), database.folder().file("CORVANE.FDB")));
    database.folder().touch("single");
    TfAbertura().FormShow();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(conexao().isOpen());
    // The name as found on disk goes to the engine. Passing the usual lower-case name would find
    // nothing on a file system that tells case apart.
    EXPECT_EQ(conexao().params().database, folder() + "/CORVANE.FDB");
}

TEST_F(StartupTest, NeitherFileAndSairEndsWithoutConnecting) {
    dialogs.onModal([](QDialog& d) {
        auto& dlg = static_cast<TfConfigBancoDados&>(d);
        // The caption follows the mode: this one at start-up, "Fechar" when Operacao is "Menu".
        EXPECT_EQ(dlg.btnSair->text(), "Sair do Sistema");
        EXPECT_TRUE(dlg.edPathDados->text().endsWith('/'));  // proposes the program's folder
        dlg.btnSair->click();
    });
    TfAbertura().FormShow();
    EXPECT_EQ(dialogs.modalClasses, std::vector<QString>{"TfConfigBancoDados"});
    EXPECT_TRUE(ui::terminationRequested());
    EXPECT_FALSE(conexao().isOpen());
    // Leaving without saving writes no Config.ini, so the next start finds neither file and asks
    // again.
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(StartupTest, NeitherFileAndGravarWritesConfigThenConnects) {
    // A trailing separator doubles in the database name, which the engine accepts.
    dialogs.onModal([this](QDialog& d) { typeAndClick(d, folder() + "/", "btnSalvar_Dados"); });
    TfAbertura().FormShow();
    EXPECT_EQ(configuredPath(), folder() + "/");
    EXPECT_TRUE(conexao().isOpen());
    EXPECT_EQ(conexao().params().database, folder() + "//corvane.fdb");
    EXPECT_FALSE(conexao().params().commitRetaining);  // start-up reconnected from Config.ini
    EXPECT_TRUE(dialogs.shown.empty());
}

// An empty or garbled PATH names no folder: it is taken as no Config.ini, never as the root.
TEST_F(StartupTest, EmptyOrGarbledPathShowsTheDialogInsteadOfOpeningTheRoot) {
    for (const QString& path :
         {QString(), QStringLiteral("   "), QStringLiteral("\x01\x7f\xfflixo"),
          QStringLiteral("pasta/relativa")}) {
        SCOPED_TRACE(path.toStdString());
        // The round before ended connected to this same folder, so connectedTo would prove nothing
        // without this close.
        conexao().close();
        dialogs.shown.clear();
        dialogs.modalClasses.clear();
        writeConfig(path);
        dialogs.onModal([this](QDialog& d) { typeAndClick(d, folder(), "btnSalvar_Dados"); });
        TfAbertura().FormShow();
        EXPECT_EQ(dialogs.modalClasses, std::vector<QString>{"TfConfigBancoDados"});
        // The text is turned down before any attempt to open it, hence no error box. A well-formed
        // folder that does not exist, such as /nao/existe, does produce one.
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText().toStdString();
        EXPECT_TRUE(connectedTo(folder()));
        EXPECT_EQ(configuredPath(), folder());
    }
    EXPECT_TRUE(PastaValida("servidor/3050:/srv/corvane"));
    EXPECT_TRUE(PastaValida("/srv/corvane"));
}

TEST_F(StartupTest, UnreachableFolderShowsErrorThenDialogGravarStaysConnected) {
    writeConfig("/nao/existe");
    dialogs.onModal([this](QDialog& d) {
        typeAndClick(d, "/tambem/nao/existe", "btnSalvar_Dados");  // refused: stays open
        EXPECT_TRUE(d.isVisible());
        typeAndClick(d, folder(), "btnSalvar_Dados");
    });
    TfAbertura().FormShow();
    // One box comes from the start-up trying /nao/existe, the other from the dialog refusing
    // /tambem/nao/existe. The good folder adds none.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& m : dialogs.shown) {
        EXPECT_TRUE(
            m.text.startsWith(db::causeText(db::Cause::FileMissing) +
                              "\r\rNão consegui encontrar o banco de dados, mensagem de erro:"));
        EXPECT_TRUE(m.text.contains(
            "\r\r\r Caso não saiba o caminho da rede acesse o sistema no servidor"));
        EXPECT_TRUE(m.text.endsWith(";"));
    }
    EXPECT_EQ(configuredPath(), folder());
    EXPECT_TRUE(connectedTo(folder()));
    // Here the connection the dialog opened is kept, so the flag is on. When there was no
    // Config.ini at all, start-up connects again after the dialog and the flag is off.
    EXPECT_TRUE(conexao().params().commitRetaining);
}

TEST_F(StartupTest, MenuTestarWrongFolderDisconnectsUntilFechar) {
    writeConfig(folder());
    TdmConexao::instancia().Conecta(folder(), false);
    TfConfigBancoDados dlg;
    // Has to be set before the dialog is shown, since it decides the caption and what the exit
    // button does: reconnect and close, instead of ending the program.
    dlg.Operacao = "Menu";
    dialogs.onModal([this](QDialog& d) {
        auto& f = static_cast<TfConfigBancoDados&>(d);
        EXPECT_EQ(f.btnSair->text(), "Fechar");
        EXPECT_EQ(f.edPathDados->text(), folder());
        typeAndClick(d, "/nao/existe", "btnTestar");
        // Testing a folder gives up the current connection first, so a failed test leaves the
        // program with none until the dialog is closed.
        EXPECT_FALSE(conexao().isOpen());
        f.btnSair->click();
    });
    ui::execModal(dlg);
    EXPECT_TRUE(dialogs.lastText().contains(
        "\r\rNão consegui encontrar o banco de dados, mensagem de erro:"));
    // Closing reconnects to the folder in Config.ini, not to the wrong one still typed in the
    // field.
    EXPECT_TRUE(connectedTo(folder()));
    EXPECT_TRUE(conexao().params().commitRetaining);
    EXPECT_FALSE(ui::terminationRequested());
}

TEST_F(StartupTest, MenuTestarGoodFolderStaysOnConfiguredDatabase) {
    test::TestDatabase other;  // opens the connection on another folder
    // Creating the second database made its folder the program's. Without setting it back, the
    // dialog would look for Config.ini there.
    sys::setProgramFolder(folder());
    writeConfig(folder());
    TfConfigBancoDados dlg;
    dlg.Operacao = "Menu";
    dialogs.onModal([&](QDialog& d) { typeAndClick(d, other.folder().path(), "btnTestar"); });
    ui::execModal(dlg);
    EXPECT_EQ(dialogs.texts(), QStringList{"Banco de dados encontrado."});
    // The test did reach the other database, but finding it must not move the program there; the
    // connection ends on the configured folder.
    EXPECT_TRUE(connectedTo(folder()));
}

TEST_F(StartupTest, MenuGravarWritesConfigAsksRestartAndEnds) {
    writeConfig("/antiga");
    TfConfigBancoDados dlg;
    dlg.Operacao = "Menu";
    dialogs.onModal([this](QDialog& d) { typeAndClick(d, folder(), "btnSalvar_Dados"); });
    ui::execModal(dlg);
    EXPECT_EQ(configuredPath(), folder());
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Para que as configurações surtam efeito é necessário sair do sistema e "
                          "entrar novamente."});
    EXPECT_TRUE(ui::terminationRequested());
    // From the menu a new folder is not taken up by the running program: the connection is closed
    // and the next start reads the new path. At start-up the same button goes on to connect.
    EXPECT_FALSE(conexao().isOpen());
}

TEST_F(StartupTest, GravarAcceptsThePathToTheFileItselfAsItsFolder) {
    dialogs.onModal([this](QDialog& d) {
        EXPECT_TRUE(d.findChild<QLabel*>("lbFormatoCaminho")->text().contains("servidor/3050:/"));
        typeAndClick(d, folder() + "/corvane.fdb", "btnSalvar_Dados");
    });
    TfAbertura().FormShow();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText().toStdString();
    // The file name is cut off before saving. Kept whole, the program would add its own and look
    // for corvane.fdb/corvane.fdb.
    EXPECT_EQ(configuredPath(), folder());
    EXPECT_TRUE(connectedTo(folder()));
}

TEST_F(StartupTest, EscAndTheCloseButtonActAsTheExitButton) {
    // At start-up they end the program, without connecting.
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc);
        ui::clearTerminationRequest();
        bool fechou = false;
        // Qt handles Esc in a dialog through reject() and the window's button through a close
        // event, so both paths need checking.
        dialogs.onModal([&](QDialog& d) {
            if (esc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
            // Read inside the script, while the dialog still exists, to show that the key or the
            // close itself hid it.
            fechou = !d.isVisible();
        });
        TfAbertura().FormShow();
        EXPECT_TRUE(fechou);
        EXPECT_TRUE(ui::terminationRequested());
        EXPECT_FALSE(conexao().isOpen());
    }
    // From the menu they reconnect to the configured folder and close.
    ui::clearTerminationRequest();
    writeConfig(folder());
    TfConfigBancoDados dlg;
    dlg.Operacao = "Menu";
    dialogs.onModal([this](QDialog& d) {
        // The failed test drops the connection first, so being connected at the end can only come
        // from closing the dialog.
        typeAndClick(d, "/nao/existe", "btnTestar");
        d.close();
        EXPECT_FALSE(d.isVisible());
    });
    ui::execModal(dlg);
    EXPECT_TRUE(connectedTo(folder()));
    EXPECT_FALSE(ui::terminationRequested());
}

// A second copy is refused before it touches the database, which the first copy's engine holds.
TEST_F(StartupTest, SecondCopyIsRefusedBeforeTheSplashAndTheDatabase) {
    // A fresh name for each run keeps the claim from meeting another test run or a copy of the
    // program open on the same machine.
    const QString nome = "corvane-teste-" + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(sys::claimSingleInstance(nome));  // the running copy
    TfAbertura abertura;
    bool criou = false;
    // The callback builds the main window. It must not run when the name is already claimed, and
    // the caller gets null and has to expect it.
    QWidget* principal = IniciaPrograma(
        abertura,
        [&] {
            criou = true;
            return nullptr;
        },
        nome);
    EXPECT_EQ(principal, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{TextoSistemaJaAberto()});
    EXPECT_EQ(TextoSistemaJaAberto(),
              "O sistema já está aberto, acesse o sistema já aberto na barra de tarefas.");
    EXPECT_TRUE(dialogs.modalClasses.empty());  // no database-folder dialog either
    EXPECT_FALSE(criou);
    EXPECT_FALSE(abertura.isVisible());
    EXPECT_FALSE(conexao().isOpen());
    EXPECT_TRUE(ui::terminationRequested());
}

TEST_F(StartupTest, TheSplashIsPaintedBeforeTheConnectionStarts) {
    const QString nome = "corvane-teste-" + QUuid::createUuid().toString(QUuid::Id128);
    TfAbertura abertura;
    bool pintadaAoConectar = false;
    dialogs.onModal([&](QDialog& d) {  // neither file: the connection asks where the database is
        // Sampled while the connection step waits in the dialog. Once IniciaPrograma returns the
        // splash is hidden, and the order could no longer be seen.
        pintadaAoConectar = abertura.Pintado() && abertura.isVisible();
        static_cast<TfConfigBancoDados&>(d).btnSair->click();
    });
    // The caller owns the window the callback made, so the test holds it in a unique_ptr to have
    // it deleted.
    std::unique_ptr<QWidget> principal(IniciaPrograma(
        abertura, [] { return new QWidget; }, nome));
    EXPECT_TRUE(pintadaAoConectar);
    EXPECT_TRUE(principal);  // the forms are still created; the loop will not start
    EXPECT_FALSE(abertura.isVisible());
    EXPECT_TRUE(ui::terminationRequested());
}

TEST(Programa, WindowTitlesGetNothingAppendedByThePlatform) {
    ConfiguraAplicacao();
    EXPECT_EQ(QCoreApplication::applicationName(), "Corvane");
    // No display name of its own: it follows the application's name and the platform appends
    // nothing to a window's title.
    QCoreApplication::setApplicationName("outro");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "outro");
    // The application's name is global to the process; this puts it back so that later tests do
    // not run as "outro".
    ConfiguraAplicacao();
}

}  // namespace
