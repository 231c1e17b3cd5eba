/*
 * Drives the user list, the user entry form and the login dialog the way an operator would, then
 * checks the database rows, the session and the messages shown. The fixture holds a database,
 * scripted dialogs and one list window whose entry form serves both new and changed users. Control
 * nests: a handler is registered, a click or call opens the modal dialog, the handler works inside
 * it, and the test goes on after it closes. A handler must therefore be registered before the step
 * that opens its dialog. Whether login is on is kept both in configuracoes and in the session, so
 * setup and checks deal with both.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "core/Funcoes.h"
#include "core/ambiente/Sessao.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "core/usuarios/DataModuleUsuarios.h"
#include "core/usuarios/uDadosPerfis.h"
#include "core/usuarios/uDadosUsuarios.h"
#include "core/usuarios/uLogin.h"
#include "core/usuarios/uManutUsuarios.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// The tests compare these texts as whole strings, so a change of wording, accent or punctuation in
// the program has to be repeated here.
const QString UltimoAdmSalvar = QStringLiteral(
    "Esse usuário é o único usuário ativo com o perfil de administrador, ele não pode ser "
    "inativado nem mudar de perfil enquanto o login/senha estiver habilitado.");
const QString UltimoAdmExcluir = QStringLiteral(
    "Esse usuário é o único usuário ativo com o perfil de administrador, ele não pode ser "
    "excluído enquanto o login/senha estiver habilitado.");
const QString LoginDesabilitado = QStringLiteral(
    "O login/senha de usuários foi desabilitado, pois é necessário ter pelo menos um usuário "
    "ativo com o perfil de administrador cadastrado no sistema.");
const QString ConfirmaExclusao = QStringLiteral(
    "Excluindo esse usuário você também vai excluir todos os logs desse usuário. Confirma a "
    "exclusão deste usuário ?");

// Writes the row straight to the table, past the form's checks and its upper-casing. The digest is
// taken over login and password exactly as given, so callers pass capitals: "ADM" with "X" stores
// the digest of "ADMX", the form in which a typed "adm" and "x" would be compared.
void insereUsuario(int id, const QString& nome, const QString& login, const QString& senha,
                   int perfil, const QString& ativo = QStringLiteral("S")) {
    db::Query::execute(
        QStringLiteral("INSERT INTO usuarios (id_usuario, nome, login, senha, id_perfil, ativo) "
                       "VALUES (:id, :nome, :login, :senha, :perfil, :ativo)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("nome"), nome},
         {QStringLiteral("login"), login},
         {QStringLiteral("senha"), core::GeraMD5(login + senha)},
         {QStringLiteral("perfil"), perfil},
         {QStringLiteral("ativo"), ativo}});
}

// Returns the single value of a one-row, one-column query. It reads the table itself, so a check
// made with it doesn't depend on what the list's dataset holds in memory.
db::Value consulta(const QString& sql) {
    return db::Query(sql).scalar();
}

QString loginConfigurado() {
    return consulta(QStringLiteral("SELECT login FROM configuracoes")).toString();
}

// Flattens the log to "user:description" strings in id_log order. Comparing the whole list
// therefore checks who acted, the text, the order and that nothing else was logged.
QStringList logs() {
    db::Query q(
        QStringLiteral("SELECT id_usuario || ':' || descricao FROM log_usuarios ORDER BY id_log"));
    q.exec();
    QStringList l;
    while (q.next()) l << q.value(0).toString();
    return l;
}

// Sets the stored flag and the session together, since the tests look at both. The session profile
// becomes 1 whatever profile idUsuario has in the table, so user 3 of the sales profile also runs
// with profile 1.
void ligaLogin(int idUsuario) {
    db::Query::execute(QStringLiteral("UPDATE configuracoes SET login = 'S'"));
    AmbSessao().AMB_Login = ChaveLogin::Ligado;
    AmbSessao().AMB_IdUsuario = idUsuario;
    AmbSessao().AMB_IdPerfilUsuario = 1;
}

// A database with the administrator profile, a sales profile and the program's user screens.
struct Usuarios : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the database exists before the
    // data module is fetched and the windows are created, and outlives the windows. dados refers
    // to a form owned by lista and must stay below it.
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    TdmUsuarios& dm = dmUsuarios();
    TfManutUsuarios lista;
    TfDadosUsuarios& dados = *lista.fDadosUsuarios;

    // Runs after the windows are built. Only profile 2 is inserted, because ADMINISTRADOR, profile
    // 1, is already there: the tests count two profiles. Login starts off, and tests that need it
    // call ligaLogin.
    Usuarios() {
        test::ReiniciaAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Desligado;
        db::Query::execute(
            QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'VENDAS')"));
    }

    // Opens the list, runs `f` on it, closes it.
    void naLista(const std::function<void(TfManutUsuarios&)>& f) {
        // Registered before abre(), because the list is modal and f has to run while it is open.
        // What f does to lista happens before naLista returns.
        dialogos.onModal([&](QDialog&) { f(lista); });
        lista.abre();
    }
    // ASSERT_TRUE leaves only this helper when the login isn't found, not the calling test. The
    // row located here is the one the list's change and delete buttons act on.
    void seleciona(const QString& login) {
        ASSERT_TRUE(dm.CdsUsuarios->locate(QStringLiteral("LOGIN"), login)) << login.toStdString();
    }
    // Opens the entry form from the list's button and runs `f` on it.
    void naFicha(QPushButton* botao, const std::function<void(TfDadosUsuarios&)>& f) {
        // The handler ignores the dialog it is given and uses dados, the list's own entry form,
        // which both btnNovo and btnAlterar open. The click returns after the form has closed, so
        // lines after naFicha see the list again.
        dialogos.onModal([&](QDialog&) { f(dados); });
        botao->click();
    }
    static void preenche(TfDadosUsuarios& d, const char* nome, const char* login, const char* senha,
                         const char* repete, const char* ativo = "SIM", int perfil = 1) {
        // insert() adds to the text already there, so without this clearing a second call on the
        // same open form would join the new values to the old ones.
        for (TEditZk* e : {d.edNome, d.edLogin, d.edSenha, d.edRSenha}) e->clear();
        // insert() passes the edit's input rules like typing (keyClicks knows no accents).
        d.edNome->insert(QString::fromUtf8(nome));
        d.edLogin->insert(QString::fromUtf8(login));
        d.edSenha->insert(QString::fromUtf8(senha));
        d.edRSenha->insert(QString::fromUtf8(repete));
        d.cbAtivo->setCurrentText(QString::fromUtf8(ativo));
        // perfil is the id_perfil key, not a position in the list: 1 picks ADMINISTRADOR and 2
        // picks VENDAS.
        d.cbPerfis->setCurrentKey(perfil);
    }
};

// Types in lower case and expects capitals in the row, the digest and the log. User 1 is logged in
// first because the log entry is filed under the session's user, hence the "1:" in the expected
// line.
TEST_F(Usuarios, NewUserIsStoredUpperCaseWithTheLoginPlusPasswordDigestAndLogged) {
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    ligaLogin(1);
    naLista([&](TfManutUsuarios& l) {
        naFicha(l.btnNovo, [&](TfDadosUsuarios& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de Novos Usuários");
            EXPECT_EQ(d.cbPerfis->currentText(), "ADMINISTRADOR") << "first profile by description";
            EXPECT_EQ(d.cbAtivo->currentText(), "SIM");
            preenche(d, "joão da silva", "joao", "segredo", "segredo", "SIM", 2);
            d.btnGravar->click();
            EXPECT_EQ(d.lbStatus()->text(), "Usuário cadastrado com sucesso.");
            // The success text is shown in the form's status label rather than a message box, with
            // a timer interval of 5000 ms.
            EXPECT_EQ(d.statusTimer()->interval(), 5000);
            EXPECT_TRUE(d.isVisible()) << "the form stays open for the next user";
            EXPECT_TRUE(d.edNome->text().isEmpty());
            EXPECT_TRUE(d.edSenha->text().isEmpty());
        });
        // Checked while the list is still open: the new row has to be in its dataset, with the
        // profile's description filled in, and changeCount() of 0 means no edit is left pending.
        EXPECT_TRUE(dm.CdsUsuarios->locate(QStringLiteral("LOGIN"), QStringLiteral("JOAO")));
        EXPECT_EQ(dm.CdsUsuarios->field(QStringLiteral("DESCRICAO")).asString(), "VENDAS");
        EXPECT_EQ(dm.CdsUsuarios->changeCount(), 0);
    });
    db::Query q(
        QStringLiteral("SELECT id_usuario, nome, senha, id_perfil, ativo FROM usuarios "
                       "WHERE login = 'JOAO'"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The new id follows the highest one in use: ADMIN has 1, so the new user gets 2.
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), "JOÃO DA SILVA");
    // MD5 of "JOAO" + "SEGREDO": what existing databases hold and the login dialog compares.
    EXPECT_EQ(q.value(2).toString(), "ED3B42DE238A4D4F3A615CF1990DD6AE");
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_EQ(q.value(4).toString(), "S");
    q.close();
    EXPECT_EQ(logs(), QStringList{"1:NOVO USUÁRIO CADASTRADO, LOGIN:JOAO, NOME:JOÃO DA SILVA."});
    // The password was stored in capitals but typed in lower case, so the search through the shown
    // messages ignores case.
    EXPECT_FALSE(dialogos.texts().join('\n').contains("SEGREDO", Qt::CaseInsensitive));
}

// Joins the two ends of the digest rule: the entry form writes it and the login dialog checks it,
// both from lower-case typing. If only one side changed how it builds the digest, this login would
// fail.
TEST_F(Usuarios, AUserSavedHereLogsInWithWhatHeTyped) {
    naLista([&](TfManutUsuarios& l) {
        naFicha(l.btnNovo, [&](TfDadosUsuarios& d) {
            preenche(d, "ana", "ana", "s3nha", "s3nha", "SIM", 2);
            d.btnGravar->click();
        });
    });
    // The next modal dialog is the login form opened by ExecutaLogin, so the cast to TfLogin holds
    // only while nothing else opens a dialog in between.
    dialogos.onModal([&](QDialog& d) {
        auto& l = static_cast<TfLogin&>(d);
        QTest::keyClicks(l.edLogin, "ana");
        QTest::keyClicks(l.edSenha, "s3nha");
        l.btnLogin->click();
    });
    EXPECT_TRUE(ExecutaLogin({}));
    // The table was empty, so the user saved above got id 1. Profile 2 is the one chosen in the
    // form, not a default.
    EXPECT_EQ(AmbSessao().AMB_IdUsuario, 1);
    EXPECT_EQ(AmbSessao().AMB_IdPerfilUsuario, 2);
}

TEST_F(Usuarios, AProfileCreatedFromTheEntryFormJoinsItsList) {
    naLista([&](TfManutUsuarios& l) {
        naFicha(l.btnNovo, [&](TfDadosUsuarios& d) {
            EXPECT_EQ(d.cbPerfis->count(), 2);
            // This handler is registered inside the entry form's own handler, which makes a third
            // modal level: list, user form, profile form. It has to be in place before btnNPerfil
            // is clicked.
            dialogos.onModal([&](QDialog& p) {
                auto& perfil = static_cast<TfDadosPerfis&>(p);
                EXPECT_EQ(perfil.modo, cadastro::ModoEntrada::NovoFora);
                QTest::keyClicks(perfil.edDescricao, "caixa");
                perfil.btnGravar->click();
            });
            d.btnNPerfil->click();
            // Read as soon as the profile form has closed, with the user form still open: the
            // combo must have been loaded again, going from 2 entries to 3. findText() gives -1
            // when the text is absent, so 0 or more means found.
            EXPECT_EQ(d.cbPerfis->count(), 3);
            EXPECT_GE(d.cbPerfis->findText(QStringLiteral("CAIXA")), 0);
        });
    });
}

TEST_F(Usuarios, SaveRefusesBlankFieldsDifferentPasswordsAndATakenLoginWithoutWriting) {
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    struct Caso {
        const char *nome, *login, *senha, *repete;
        QString mensagem;
        // A pointer to member lets the table name the expected field before a form exists;
        // d.*c.foco turns it into the actual edit of d.
        TEditZk* TfDadosUsuarios::*foco;
    };
    // The rows also fix which check answers first. With everything empty, the message is about the
    // name, so the name is checked before password and login. A name of three spaces counts as
    // empty, and "adm" collides with the stored ADM because case doesn't matter.
    const Caso casos[] = {
        {"", "", "", "",
         "O campo do nome do usuário precisa ser preenchido, preencha o campo do "
         "nome do usuário e tente novamente.",
         &TfDadosUsuarios::edNome},
        {"   ", "ANA", "A", "A",
         "O campo do nome do usuário precisa ser preenchido, preencha o "
         "campo do nome do usuário e tente novamente.",
         &TfDadosUsuarios::edNome},
        {"ANA", "ANA", "", "",
         "O campo da senha precisa ser preenchido, preencha o campo da senha "
         "e tente novamente.",
         &TfDadosUsuarios::edSenha},
        {"ANA", "ANA", "A", "B",
         "As senhas não estão iguais, digite novamente a senha e repita a "
         "senha.",
         &TfDadosUsuarios::edSenha},
        {"ANA", "", "A", "A",
         "O campo do login precisa ser preenchido, preencha o campo do login e "
         "tente novamente.",
         &TfDadosUsuarios::edLogin},
        {"ANA", "adm", "A", "A",
         "Esse login já está sendo usuado por outro usuário, tente outro "
         "login.",
         &TfDadosUsuarios::edLogin},
    };
    naLista([&](TfManutUsuarios& l) {
        naFicha(l.btnNovo, [&](TfDadosUsuarios& d) {
            for (const Caso& c : casos) {
                SCOPED_TRACE(c.mensagem.toStdString());
                preenche(d, c.nome, c.login, c.senha, c.repete);
                // Cleared after filling and just before the click, so the list compared next holds
                // only what saving showed: exactly one message, with no second check adding its
                // own.
                dialogos.clear();
                d.btnGravar->click();
                EXPECT_EQ(dialogos.texts(), QStringList{c.mensagem});
                EXPECT_EQ(d.focusWidget(), d.*c.foco);
            }
            EXPECT_TRUE(d.edLogin->text().isEmpty()) << "a taken login is cleared";
        });
    });
    // Only the ADMIN row inserted at the start remains, so none of the refused saves reached the
    // table.
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM usuarios")).toInt(), 1);
}

TEST_F(Usuarios, LeavingTheLoginFieldWithATakenLoginClearsIt) {
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    naLista([&](TfManutUsuarios& l) {
        naFicha(l.btnNovo, [&](TfDadosUsuarios& d) {
            // Qt delivers focus changes to widgets of the active window. Without waiting for
            // activation, moving from edLogin to edSenha might not count as leaving the field, and
            // the check under test would not run.
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            d.edLogin->setFocus();
            QTest::keyClicks(d.edLogin, "adm");
            d.edSenha->setFocus();
            // Lets anything the focus change put in the event queue run before the message and the
            // cleared field are examined.
            QApplication::processEvents();
            EXPECT_EQ(dialogos.lastText(),
                      "Esse login já está sendo usuado por outro usuário, tente outro login.");
            EXPECT_TRUE(d.edLogin->text().isEmpty());
        });
    });
}

// The digest covers login and password together, so a new login makes the old digest useless and
// the password has to be typed again. The first save is tried without it to show the refusal, and
// the form stays open for the second try.
TEST_F(Usuarios, ChangeAsksForThePasswordAgainAndLogsTheLoginChange) {
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    insereUsuario(2, QStringLiteral("JOAO"), QStringLiteral("JOAO"), QStringLiteral("A"), 2);
    ligaLogin(1);
    naLista([&](TfManutUsuarios& l) {
        seleciona(QStringLiteral("JOAO"));
        naFicha(l.btnAlterar, [&](TfDadosUsuarios& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de Usuário");
            EXPECT_EQ(d.edNome->text(), "JOAO");
            EXPECT_EQ(d.edLogin->text(), "JOAO");
            EXPECT_EQ(d.cbPerfis->currentText(), "VENDAS");
            EXPECT_TRUE(d.edSenha->text().isEmpty()) << "the digest is never shown";
            d.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(),
                      "O campo da senha precisa ser preenchido, preencha o "
                      "campo da senha e tente novamente.");
            // Key clicks add to the loaded text, so "JOAO" becomes "JOAO2". Making this user
            // inactive is accepted with login on because he isn't an administrator.
            QTest::keyClicks(d.edLogin, "2");
            QTest::keyClicks(d.edSenha, "nova");
            QTest::keyClicks(d.edRSenha, "nova");
            d.cbAtivo->setCurrentText(QStringLiteral("NÃO"));
            d.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(), "Usuário alterado com sucesso.");
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(dm.CdsUsuarios->field(QStringLiteral("LOGIN")).asString(), "JOAO2");
        // recNo() counts from 1 and model rows from 0, so record 2 is row 1. The colour is asked
        // for through the foreground role, as the grid does when painting.
        QColor cor = l.dbgUsuarios->dataModel()
                         ->data(l.dbgUsuarios->dataModel()->index(dm.CdsUsuarios->recNo() - 1, 0),
                                Qt::ForegroundRole)
                         .value<QColor>();
        EXPECT_EQ(cor, QColor(Qt::red)) << "inactive users are drawn in red";

        // A second change that leaves the login alone, because the log has two wordings: old and
        // new login when it changed, and just the login when it didn't.
        naFicha(l.btnAlterar, [&](TfDadosUsuarios& d) {
            QTest::keyClicks(d.edSenha, "nova");
            QTest::keyClicks(d.edRSenha, "nova");
            d.btnGravar->click();
        });
    });
    EXPECT_EQ(
        consulta(QStringLiteral("SELECT senha FROM usuarios WHERE id_usuario = 2")).toString(),
        core::GeraMD5(QStringLiteral("JOAO2NOVA")));
    EXPECT_EQ(logs(), (QStringList{"1:USUÁRIO ALTERADO, LOGIN ANTIGO:JOAO, NOVO LOGIN:JOAO2.",
                                   "1:USUÁRIO ALTERADO, LOGIN:JOAO2."}));
}

TEST_F(Usuarios, AFailedSaveIsReportedAndTheListReadAgain) {
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    insereUsuario(2, QStringLiteral("JOAO"), QStringLiteral("JOAO"), QStringLiteral("A"), 2);
    naLista([&](TfManutUsuarios& l) {
        seleciona(QStringLiteral("JOAO"));
        naFicha(l.btnAlterar, [&](TfDadosUsuarios& d) {
            // Another workstation removed the user meanwhile.
            db::Query::execute(QStringLiteral("DELETE FROM usuarios WHERE id_usuario = 2"));
            // The password has to be filled in, or the blank-password check would stop the save
            // before it reached the database.
            QTest::keyClicks(d.edSenha, "b");
            QTest::keyClicks(d.edRSenha, "b");
            d.btnGravar->click();
            EXPECT_EQ(dialogos.shown.back().kind, ui::MessageKind::Warning);
            EXPECT_EQ(dialogos.lastText(),
                      "Não foi possível alterar o usuário. Tente novamente, caso o problema "
                      "persista entre em contato com o suporte técnico.");
        });
        // The list held two records when it was opened. A count of 1 shows it was read again, and
        // changeCount() of 0 shows the failed edit was dropped rather than kept for a later save.
        EXPECT_EQ(dm.CdsUsuarios->recordCount(), 1);
        EXPECT_EQ(dm.CdsUsuarios->changeCount(), 0);
    });
}

// The last active administrator stays while login is on; with login off he may go.
struct CasoAdministrador {
    // Becomes part of the test's name, where GoogleTest accepts only ASCII letters, digits and
    // underscores, hence no accents or spaces.
    const char* nome;
    bool loginLigado;
    // Gives user 3 profile 1 instead of 2, so user 1 is no longer the only administrator.
    bool outroAdministrador;
    // The text picked in the form, "SIM" or "NÃO"; the table stores "S" or "N".
    const char* ativo;
    int perfil;
    bool recusado;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of CasoAdministrador.
// Failures then print the case name instead of raw bytes.
void PrintTo(const CasoAdministrador& c, std::ostream* os) {
    *os << c.nome;
}

class UltimoAdministrador : public Usuarios,
                            public ::testing::WithParamInterface<CasoAdministrador> {};

// Changes user 1 as the case says and checks that a refusal leaves the row as it was. User 3 is
// the one logged in, so the outcome depends on the last-administrator rule and not on changing
// one's own record.
TEST_P(UltimoAdministrador, SavingTheAdministrator) {
    const CasoAdministrador& c = GetParam();
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    insereUsuario(3, QStringLiteral("OPERADOR"), QStringLiteral("OPER"), QStringLiteral("X"),
                  c.outroAdministrador ? 1 : 2);
    if (c.loginLigado) ligaLogin(3);
    naLista([&](TfManutUsuarios& l) {
        seleciona(QStringLiteral("ADM"));
        naFicha(l.btnAlterar, [&](TfDadosUsuarios& d) {
            QTest::keyClicks(d.edSenha, "x");
            QTest::keyClicks(d.edRSenha, "x");
            d.cbAtivo->setCurrentText(QString::fromUtf8(c.ativo));
            d.cbPerfis->setCurrentKey(c.perfil);
            d.btnGravar->click();
        });
    });
    // A refused save keeps the inserted "1:S". Otherwise the row shows the chosen values:
    // InativoComOutroAdministrador saves profile 1 and "NÃO", which gives "1:N".
    const QString esperado =
        QStringLiteral("%1:%2")
            .arg(c.recusado ? 1 : c.perfil)
            .arg(c.recusado ? "S" : (QString::fromUtf8(c.ativo) == "SIM" ? "S" : "N"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT id_perfil || ':' || ativo FROM usuarios "
                                      "WHERE id_usuario = 1"))
                  .toString(),
              esperado);
    EXPECT_EQ(dialogos.texts().contains(UltimoAdmSalvar), c.recusado);
    // Login must not be switched off as a side effect in these cases, not even in
    // InativoComLoginDesligado, where no active administrator is left but login was already off.
    EXPECT_FALSE(dialogos.texts().contains(LoginDesabilitado));
    EXPECT_EQ(loginConfigurado(), c.loginLigado ? "S" : "N");
    EXPECT_EQ(AmbSessao().AMB_Login, c.loginLigado ? ChaveLogin::Ligado : ChaveLogin::Desligado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, UltimoAdministrador,
    ::testing::Values(CasoAdministrador{"InativoComLoginLigado", true, false, "NÃO", 1, true},
                      CasoAdministrador{"OutroPerfilComLoginLigado", true, false, "SIM", 2, true},
                      CasoAdministrador{"InativoComOutroAdministrador", true, true, "NÃO", 1,
                                        false},
                      CasoAdministrador{"InativoComLoginDesligado", false, false, "NÃO", 1, false},
                      CasoAdministrador{"ContinuaAdministrador", true, false, "SIM", 1, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// Two separate rules, each hit alone: ADM is the last administrator but isn't logged in, and OPER
// is logged in but isn't an administrator. A single message per click means the refusal comes
// before the deletion is confirmed.
TEST_F(Usuarios, WithLoginOnTheLastAdministratorAndTheLoggedInUserCannotBeDeleted) {
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    insereUsuario(3, QStringLiteral("OPERADOR"), QStringLiteral("OPER"), QStringLiteral("X"), 2);
    ligaLogin(3);
    naLista([&](TfManutUsuarios& l) {
        seleciona(QStringLiteral("ADM"));
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.texts(), QStringList{UltimoAdmExcluir});
        dialogos.clear();
        seleciona(QStringLiteral("OPER"));
        l.btnExcluir->click();
        EXPECT_EQ(
            dialogos.texts(),
            QStringList{"Você não pode excluir o usuário estando logado com ele, para excluir "
                        "esse usuário saia do sistema e entre no sistema com outro login e "
                        "senha."});
    });
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM usuarios")).toInt(), 2);
}

TEST_F(Usuarios, WithLoginOffAnyUserCanBeDeleted) {
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    AmbSessao().AMB_IdUsuario = 1;  // left over from a run with login on: no longer counts
    naLista([&](TfManutUsuarios& l) {
        seleciona(QStringLiteral("ADM"));
        // No answer is scripted, and the confirmation then counts as accepted, so the deletion
        // goes through.
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.texts(),
                  (QStringList{ConfirmaExclusao, "Usuário excluído com sucesso."}));
        EXPECT_EQ(dm.CdsUsuarios->recordCount(), 0);
        dialogos.clear();
        // The list is empty now, so this click finds no current user and must end with a message,
        // without asking for confirmation.
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.texts(),
                  QStringList{"Nenhum usuário foi selecionado. Selecione o usuário que deseja "
                              "excluir e clique no botão \"Excluir\"."});
    });
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM usuarios")).toInt(), 0);
    EXPECT_EQ(loginConfigurado(), "N");
}

TEST_F(Usuarios, DeletingAUserDeletesHisLogAndLogsUnderTheDeletingUser) {
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    insereUsuario(2, QStringLiteral("JOAO"), QStringLiteral("JOAO"), QStringLiteral("A"), 2);
    // Two log rows belonging to the user about to be deleted. They must disappear with him, or
    // they would show up in the list compared at the end.
    for (int id : {100, 101})
        db::Query::execute(
            QStringLiteral("INSERT INTO log_usuarios (id_log, id_usuario, descricao) "
                           "VALUES (:id, 2, 'VENDA')"),
            {{QStringLiteral("id"), id}});
    ligaLogin(1);
    naLista([&](TfManutUsuarios& l) {
        seleciona(QStringLiteral("JOAO"));
        // Applies to the next question only: the first deletion is declined, and the second, with
        // nothing scripted, goes ahead.
        dialogos.answer(ui::mrNo);
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.texts(), QStringList{ConfirmaExclusao});
        EXPECT_EQ(dm.CdsUsuarios->recordCount(), 2);

        seleciona(QStringLiteral("JOAO"));
        l.btnExcluir->click();
        EXPECT_EQ(dialogos.lastText(), "Usuário excluído com sucesso.");
        EXPECT_EQ(dm.CdsUsuarios->recordCount(), 1);
        EXPECT_EQ(dm.CdsUsuarios->changeCount(), 0);
    });
    // The whole log is this one line: both VENDA rows are gone, and the deletion is filed under
    // user 1, who did it, not under the deleted user 2.
    EXPECT_EQ(logs(), QStringList{"1:USUÁRIO EXCLUÍDO, LOGIN:JOAO, NOME:JOAO."});
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM usuarios")).toInt(), 1);
}

TEST_F(Usuarios, ASaveThatFindsNoActiveAdministratorSwitchesLoginOff) {
    // Left so by another workstation or by hand: login on, the only administrator inactive.
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1,
                  QStringLiteral("N"));
    ligaLogin(1);
    naLista([&](TfManutUsuarios& l) {
        naFicha(l.btnNovo, [&](TfDadosUsuarios& d) {
            // ANA gets profile 2, so saving her still leaves no active administrator, and the
            // check made on saving has to switch login off in both the table and the session.
            preenche(d, "ANA", "ANA", "A", "A", "SIM", 2);
            d.btnGravar->click();
        });
    });
    EXPECT_TRUE(dialogos.texts().contains(LoginDesabilitado));
    EXPECT_EQ(loginConfigurado(), "N");
    EXPECT_EQ(AmbSessao().AMB_Login, ChaveLogin::Desligado);
}

TEST_F(Usuarios, ListFiltersByNameOrLoginAndOffersSelectOnlyInSearchMode) {
    insereUsuario(1, QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("X"), 1);
    insereUsuario(2, QStringLiteral("JOAO DA SILVA"), QStringLiteral("JOAO"), QStringLiteral("A"),
                  2);
    insereUsuario(3, QStringLiteral("MARIA"), QStringLiteral("MARIA"), QStringLiteral("A"), 2,
                  QStringLiteral("N"));
    naLista([&](TfManutUsuarios& l) {
        EXPECT_TRUE(l.btnNovo->isVisible());
        EXPECT_FALSE(l.btnSelecionar->isVisible());
        EXPECT_TRUE(l.rbNome->isChecked());
        EXPECT_EQ(dm.CdsUsuarios->recordCount(), 3);
        EXPECT_EQ(dm.CdsUsuarios->field(QStringLiteral("NOME")).asString(), "ADMIN");
        auto* m = l.dbgUsuarios->dataModel();
        EXPECT_EQ(m->columnCount(), 3);
        EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Nome");
        EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Login");
        EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Perfil");

        // Typed in lower case and found in the middle of "JOAO DA SILVA", so the filter matches
        // part of the name and ignores case.
        QTest::keyClicks(l.edFiltro, "silva");
        l.btnFiltrar->click();
        ASSERT_EQ(dm.CdsUsuarios->recordCount(), 1);
        EXPECT_EQ(dm.CdsUsuarios->field(QStringLiteral("LOGIN")).asString(), "JOAO");
        l.rbLogin->setChecked(true);
        // setText() replaces the earlier "silva", where key clicks would have added to it. Of the
        // logins ADM, JOAO and MARIA, only MARIA contains "AR".
        l.edFiltro->setText(QStringLiteral("AR"));
        l.btnFiltrar->click();
        ASSERT_EQ(dm.CdsUsuarios->recordCount(), 1);
        EXPECT_EQ(dm.CdsUsuarios->field(QStringLiteral("LOGIN")).asString(), "MARIA");
        l.btnMostrarTodos->click();
        EXPECT_EQ(dm.CdsUsuarios->recordCount(), 3);
    });
    // Search mode is entered through busca() instead of abre(), so naLista can't be used and the
    // handler is registered directly.
    dialogos.onModal([&](QDialog&) {
        EXPECT_TRUE(lista.btnSelecionar->isVisible());
        EXPECT_FALSE(lista.btnNovo->isVisible());
        lista.btnSelecionar->click();
    });
    EXPECT_EQ(lista.busca(QStringLiteral("ManutUsuarios")), std::nullopt) << "users give no code";
    EXPECT_FALSE(lista.isVisible());
}

}  // namespace
