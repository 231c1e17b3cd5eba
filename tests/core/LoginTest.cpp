/*
 * Exercises the login dialog and the screen that switches login on or off, against a test schema
 * and scripted dialogs. Each test sets up users, registers a handler that plays the clerk inside
 * the modal dialog, then opens the dialog and compares messages, session and database with what is
 * expected. The session and the termination request outlive a single dialog, so the fixture resets
 * them before each test. The parameterised suites run one row of a table per test.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/Funcoes.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/uConfiguracoesLogin.h"
#include "core/usuarios/uLogin.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

const QString NaoCadastrado = QStringLiteral("Login e/ou senha não cadastrados.");
const QString Inativo = QStringLiteral(
    "Usuário está inativo, entre em contato com o administrador do sistema para maiores "
    "informações.");
const QString SemAdministrador = QStringLiteral(
    "Para habilitar o login e senha é necessário ter pelo menos um usuário cadastrado e ativo no "
    "sistema com o perfil de administrador. O cadastro dos usuários pode ser feito em "
    "Utilitários->Usuários->Cadastro de Usuários.");
const QString Gravadas = QStringLiteral("Configurações gravadas com sucesso.");
const QString Encerra = QStringLiteral(
    "O sistema será encerrado para as configurações de login/senha possam surtir efeito.");

// Inserts a user with the digest of login and password joined, so the same password gives
// different digests for two logins: ANA with 123 is stored as the digest of ANA123. The login
// doubles as the name.
void insereUsuario(int id, const QString& login, const QString& senha, int perfil,
                   const QString& ativo) {
    db::Query::execute(
        QStringLiteral("INSERT INTO usuarios (id_usuario, nome, login, senha, id_perfil, ativo) "
                       "VALUES (:id, :login, :login, :senha, :perfil, :ativo)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("login"), login},
         {QStringLiteral("senha"), core::GeraMD5(login + senha)},
         {QStringLiteral("perfil"), perfil},
         {QStringLiteral("ativo"), ativo}});
}

// Base for the login tests. The schema is declared before the dialogs, so it exists when the
// constructor body inserts the profile and is destroyed last.
struct Login : ::testing::Test {
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    Login() {
        test::ReiniciaAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        // The termination request is program-wide state: one left by an earlier test would make
        // terminationRequested() true here. The destructor clears it again for the tests that
        // follow.
        ui::clearTerminationRequest();
        db::Query::execute(
            QStringLiteral("INSERT INTO perfis (id_perfil, descricao) VALUES (2, 'VENDAS')"));
    }
    ~Login() override { ui::clearTerminationRequest(); }
};

// One attempt per case, typed as the user types (lower case too) into a fresh dialog.
struct Tentativa {
    const char* nome;
    const char* login;
    const char* senha;
    QString mensagem;  // empty: admitted
    // Expected session user after the attempt; 0 when the attempt is refused, since nobody was
    // identified.
    int usuario;
    int perfil;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Tentativa. Without it a failing case would be printed as raw bytes.
void PrintTo(const Tentativa& t, std::ostream* os) {
    *os << t.nome;
}

class TentativasLogin : public Login, public ::testing::WithParamInterface<Tentativa> {};

// The users stay the same for all cases; only what is typed changes. The handler runs while
// ExecutaLogin has the dialog open and copies what it sees into locals, which are checked after
// the call returns.
TEST_P(TentativasLogin, OnlyAnActiveUserWithTheMatchingDigestGetsIn) {
    const Tentativa& t = GetParam();
    insereUsuario(1, QStringLiteral("ADM"), QStringLiteral("SENHA"), 1, QStringLiteral("S"));
    insereUsuario(2, QStringLiteral("ANA"), QStringLiteral("123"), 2, QStringLiteral("S"));
    // BETO is inactive but has a valid password, so the cases can tell a refusal for the digest
    // from one for the status.
    insereUsuario(3, QStringLiteral("BETO"), QStringLiteral("B"), 2, QStringLiteral("N"));
    int menus = 0;
    bool aberto = false, senhaFicou = false;
    dialogos.onModal([&](QDialog& d) {
        auto& l = static_cast<TfLogin&>(d);
        EXPECT_EQ(l.windowTitle(), "Identifique-se");
        EXPECT_EQ(l.edSenha->echoMode(), QLineEdit::Password);
        QTest::keyClicks(l.edLogin, QString::fromUtf8(t.login));
        QTest::keyClicks(l.edSenha, QString::fromUtf8(t.senha));
        l.btnLogin->click();
        // Visibility and the password field are read right after the click, before the handler
        // returns, while the dialog is still there to be asked.
        aberto = l.isVisible();
        senhaFicou = !l.edSenha->text().isEmpty();
    });
    // The callback must run once on admission and not at all on a refusal, which the counter
    // checks.
    const bool entrou = ExecutaLogin([&] { ++menus; });
    const bool admitido = t.mensagem.isEmpty();
    EXPECT_EQ(entrou, admitido);
    EXPECT_EQ(aberto, !admitido) << "a refused attempt leaves the dialog open";
    if (!admitido) {
        EXPECT_FALSE(senhaFicou) << "a refused password is cleared";
    }
    EXPECT_EQ(dialogos.texts(), admitido ? QStringList{} : QStringList{t.mensagem});
    EXPECT_EQ(menus, admitido ? 1 : 0);
    EXPECT_EQ(AmbSessao().AMB_IdUsuario, t.usuario);
    EXPECT_EQ(AmbSessao().AMB_IdPerfilUsuario, t.perfil);
}

// SenhaDeOutroUsuario types the password of ADM under ANA: the digest of ANASENHA matches no row.
// BETO is told he is inactive only with the right password; with a wrong one he gets the same
// message as an unknown login.
INSTANTIATE_TEST_SUITE_P(
    Casos, TentativasLogin,
    ::testing::Values(Tentativa{"Administrador", "ADM", "SENHA", {}, 1, 1},
                      Tentativa{"DigitadoEmMinusculas", "ana", "123", {}, 2, 2},
                      Tentativa{"SenhaErrada", "ANA", "124", NaoCadastrado, 0, 0},
                      Tentativa{"SenhaDeOutroUsuario", "ANA", "SENHA", NaoCadastrado, 0, 0},
                      Tentativa{"LoginDesconhecido", "ZE", "123", NaoCadastrado, 0, 0},
                      Tentativa{"CamposEmBranco", "", "", NaoCadastrado, 0, 0},
                      Tentativa{"SoALogin", "ANA", "", NaoCadastrado, 0, 0},
                      Tentativa{"InativoComSenhaCerta", "BETO", "B", Inativo, 0, 0},
                      Tentativa{"InativoComSenhaErrada", "BETO", "C", NaoCadastrado, 0, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// Both attempts happen in one open dialog, so this also checks that a refusal leaves it usable.
TEST_F(Login, AWrongAttemptCanBeFollowedByTheRightOne) {
    insereUsuario(2, QStringLiteral("ANA"), QStringLiteral("123"), 2, QStringLiteral("S"));
    dialogos.onModal([&](QDialog& d) {
        auto& l = static_cast<TfLogin&>(d);
        // Sized to its content: the title is not cut, the fields hold a login as typed.
        QFont negrito = l.font();
        negrito.setBold(true);
        // Measured with a bold font, as a title bar may draw it, plus 100 pixels to spare beyond
        // the text.
        EXPECT_GT(l.width(), QFontMetrics(negrito).horizontalAdvance(l.windowTitle()) + 100);
        EXPECT_GE(l.edLogin->width(), l.edLogin->fontMetrics().averageCharWidth() * 25);
        QTest::keyClicks(l.edLogin, "ANA");
        QTest::keyClicks(l.edSenha, "999");
        l.btnLogin->click();
        EXPECT_EQ(l.edLogin->text(), "ANA");  // the login stays; the password is typed again
        // Typed without emptying the field first: had the refusal not cleared it, the field would
        // hold 999123 and the second attempt would fail too.
        QTest::keyClicks(l.edSenha, "123");
        l.btnLogin->click();
    });
    EXPECT_TRUE(ExecutaLogin({}));
    EXPECT_EQ(dialogos.texts(), QStringList{NaoCadastrado});
    EXPECT_EQ(AmbSessao().AMB_IdUsuario, 2);
}

// Each way out must make ExecutaLogin return false, request termination and leave no user in the
// session. The request is cleared on every pass, so one way out cannot pass on the strength of the
// one before.
TEST_F(Login, FecharEscAndClosingTheWindowEndTheProgram) {
    for (int modo = 0; modo < 3; ++modo) {
        SCOPED_TRACE(modo);
        ui::clearTerminationRequest();
        dialogos.onModal([&](QDialog& d) {
            auto& l = static_cast<TfLogin&>(d);
            if (modo == 0) l.btnFechar->click();
            if (modo == 1) QTest::keyClick(l.edLogin, Qt::Key_Escape);
            if (modo == 2) l.close();
        });
        EXPECT_FALSE(ExecutaLogin({}));
        EXPECT_TRUE(ui::terminationRequested());
        EXPECT_EQ(AmbSessao().AMB_IdUsuario, 0);
    }
}

// The login switch: what each choice does with and without an active administrator.
struct Chave {
    const char* nome;
    const char* antes;  // configuracoes.login before
    bool administrador;
    const char* escolha;
    const char* depois;
    QStringList mensagens;
    // True when saving must close the screen and request the end of the program.
    bool encerra;
};

void PrintTo(const Chave& c, std::ostream* os) {
    *os << c.nome;
}

// From here on the plain name ChaveLogin means this fixture, which hides the enum inside the
// namespace. The code below therefore writes ::ChaveLogin for the session value.
class ChaveLogin : public Login, public ::testing::WithParamInterface<Chave> {};

TEST_P(ChaveLogin, Gravar) {
    const Chave& c = GetParam();
    db::Query::execute(QStringLiteral("UPDATE configuracoes SET login = :l"),
                       {{QStringLiteral("l"), QString::fromUtf8(c.antes)}});
    // User 1 is active in every case and is an administrator only when the case says so. User 2 is
    // always an inactive administrator, so the refusals show that such a user does not count.
    insereUsuario(1, QStringLiteral("ADM"), QStringLiteral("X"), c.administrador ? 1 : 2,
                  QStringLiteral("S"));
    insereUsuario(2, QStringLiteral("VELHO"), QStringLiteral("X"), 1, QStringLiteral("N"));
    // Starts from a value that neither S nor N stands for in these cases, so the check inside the
    // handler passes only if showing the screen read the setting.
    AmbSessao().AMB_Login = ::ChaveLogin::NaoLida;
    TfConfiguracoesLogin tela;
    dialogos.onModal([&](QDialog& d) {
        auto& t = static_cast<TfConfiguracoesLogin&>(d);
        EXPECT_EQ(AmbSessao().AMB_Login, LeCodigo<::ChaveLogin>(QString::fromUtf8(c.antes)))
            << "read on show";
        EXPECT_EQ(t.cbLogin->currentText(), QString::fromUtf8(c.antes) == "S" ? "SIM" : "NÃO");
        t.cbLogin->setCurrentText(QString::fromUtf8(c.escolha));
        t.btnGravar->click();
        EXPECT_EQ(t.isVisible(), !c.encerra);
    });
    tela.showModal();
    EXPECT_EQ(dialogos.texts(), c.mensagens);
    EXPECT_EQ(db::Query(QStringLiteral("SELECT login FROM configuracoes")).scalar().toString(),
              QString::fromUtf8(c.depois));
    // The session must follow the stored value, also after a refusal, where both keep the old
    // setting.
    EXPECT_EQ(AmbSessao().AMB_Login, LeCodigo<::ChaveLogin>(QString::fromUtf8(c.depois)));
    EXPECT_EQ(ui::terminationRequested(), c.encerra);
}

// Turning login on ends the program, turning it off does not. Without an active administrator both
// directions are refused and the stored value stays.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChaveLogin,
    ::testing::Values(
        Chave{"LigaComAdministrador", "N", true, "SIM", "S", {Gravadas, Encerra}, true},
        Chave{"DesligaComAdministrador", "S", true, "NÃO", "N", {Gravadas}, false},
        Chave{"LigaSemAdministradorAtivo", "N", false, "SIM", "N", {SemAdministrador}, false},
        Chave{"DesligaSemAdministradorAtivo", "S", false, "NÃO", "S", {SemAdministrador}, false}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
