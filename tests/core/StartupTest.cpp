#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/startup/DataModuleConexao.h"
#include "core/startup/uAbertura.h"
#include "core/startup/uConfigBancoDados.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

db::Connection& conexao() { return db::Connection::instance(); }

// A program folder holding a database; the connection starts closed, as at launch.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { conexao().close(); }
    void TearDown() override { ui::clearTerminationRequest(); }

    QString folder() const { return database.folder().path(); }
    QString iniPath() const { return database.folder().file("Config.ini"); }
    void writeConfig(const QString& path) { sys::IniFile(iniPath()).writeString("PASTA", "PATH", path); }
    QString configuredPath() const { return sys::IniFile(iniPath()).readString("PASTA", "PATH"); }
    bool connectedTo(const QString& dir) const {
        return conexao().isOpen() && conexao().params().database == dir + "/corvane.fdb" &&
               db::Query("select 1 from rdb$database").scalar().toInt() == 1;
    }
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
    writeConfig("/nao/existe");
    TfAbertura().FormShow();
    EXPECT_TRUE(connectedTo(folder()));
    EXPECT_FALSE(conexao().params().commitRetaining);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.modalClasses.empty());
}

TEST_F(StartupTest, SingleModeWithoutDatabaseExplainsAndEnds) {
    test::TempFolder empty;
    empty.touch("single");
    TfAbertura().FormShow();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const QString text = dialogs.lastText();
    EXPECT_TRUE(text.startsWith("Não consegui encontrar o banco de dados as possíveis causas podem ser:\r 1 - "));
    EXPECT_TRUE(text.contains(" E diga o código de erro:"));
    EXPECT_TRUE(ui::terminationRequested());
    EXPECT_FALSE(conexao().isOpen());
}

TEST_F(StartupTest, NeitherFileAndSairEndsWithoutConnecting) {
    dialogs.onModal([](QDialog& d) {
        auto& dlg = static_cast<TfConfigBancoDados&>(d);
        EXPECT_EQ(dlg.btnSair->text(), "Sair do Sistema");
        EXPECT_TRUE(dlg.edPathDados->text().endsWith('/'));  // proposes the program's folder
        dlg.btnSair->click();
    });
    TfAbertura().FormShow();
    EXPECT_EQ(dialogs.modalClasses, std::vector<QString>{"TfConfigBancoDados"});
    EXPECT_TRUE(ui::terminationRequested());
    EXPECT_FALSE(conexao().isOpen());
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
    for (const QString& path : {QString(), QStringLiteral("   "), QStringLiteral("\x01\x7f\xfflixo"),
                                QStringLiteral("pasta/relativa")}) {
        SCOPED_TRACE(path.toStdString());
        conexao().close();
        dialogs.shown.clear();
        dialogs.modalClasses.clear();
        writeConfig(path);
        dialogs.onModal([this](QDialog& d) { typeAndClick(d, folder(), "btnSalvar_Dados"); });
        TfAbertura().FormShow();
        EXPECT_EQ(dialogs.modalClasses, std::vector<QString>{"TfConfigBancoDados"});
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
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& m : dialogs.shown) {
        EXPECT_TRUE(m.text.startsWith("Não consegui encontrar o banco de dados, mensagem de erro:"));
        EXPECT_TRUE(m.text.contains("\r\r\r Caso não saiba o caminho da rede acesse o sistema no servidor"));
        EXPECT_TRUE(m.text.endsWith(";"));
    }
    EXPECT_EQ(configuredPath(), folder());
    EXPECT_TRUE(connectedTo(folder()));
    EXPECT_TRUE(conexao().params().commitRetaining);
}

TEST_F(StartupTest, MenuTestarWrongFolderDisconnectsUntilFechar) {
    writeConfig(folder());
    TdmConexao::instancia().Conecta(folder(), false);
    TfConfigBancoDados dlg;
    dlg.Operacao = "Menu";
    dialogs.onModal([this](QDialog& d) {
        auto& f = static_cast<TfConfigBancoDados&>(d);
        EXPECT_EQ(f.btnSair->text(), "Fechar");
        EXPECT_EQ(f.edPathDados->text(), folder());
        typeAndClick(d, "/nao/existe", "btnTestar");
        EXPECT_FALSE(conexao().isOpen());
        f.btnSair->click();
    });
    ui::execModal(dlg);
    EXPECT_TRUE(dialogs.lastText().startsWith("Não consegui encontrar o banco de dados, mensagem de erro:"));
    EXPECT_TRUE(connectedTo(folder()));
    EXPECT_TRUE(conexao().params().commitRetaining);
    EXPECT_FALSE(ui::terminationRequested());
}

TEST_F(StartupTest, MenuTestarGoodFolderStaysOnConfiguredDatabase) {
    test::TestDatabase other;  // opens the connection on another folder
    sys::setProgramFolder(folder());
    writeConfig(folder());
    TfConfigBancoDados dlg;
    dlg.Operacao = "Menu";
    dialogs.onModal([&](QDialog& d) { typeAndClick(d, other.folder().path(), "btnTestar"); });
    ui::execModal(dlg);
    EXPECT_EQ(dialogs.texts(), QStringList{"Banco de dados encontrado."});
    EXPECT_TRUE(connectedTo(folder()));
}

TEST_F(StartupTest, MenuGravarWritesConfigAsksRestartAndEnds) {
    writeConfig("/antiga");
    TfConfigBancoDados dlg;
    dlg.Operacao = "Menu";
    dialogs.onModal([this](QDialog& d) { typeAndClick(d, folder(), "btnSalvar_Dados"); });
    ui::execModal(dlg);
    EXPECT_EQ(configuredPath(), folder());
    EXPECT_EQ(dialogs.texts(), QStringList{"Para que as configurações surtam efeito é necessário sair do sistema e "
                                           "entrar novamente."});
    EXPECT_TRUE(ui::terminationRequested());
    EXPECT_FALSE(conexao().isOpen());
}

}  // namespace
