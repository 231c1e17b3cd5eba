/*
 * Asks for login and password and turns them into the session's user and profile. ExecutaLogin
 * builds the dialog on the stack, hands it the menu callback and shows it; formShow starts it
 * blank, and btnLoginClick looks the pair up in usuarios. A refusal leaves the dialog open for
 * another try, while a match fills AmbSessao(), runs the callback and closes accepted. Whenever
 * ExecutaLogin returns false it has requested the program's end.
 */
#include "core/usuarios/uLogin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

TfLogin::TfLogin(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fLogin"));
    setWindowTitle(QStringLiteral("Identifique-se"));
    // A window of its own (taskbar entry) with a title but no close, minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    edLogin = new TEditZk(this);
    edLogin->setObjectName(QStringLiteral("edLogin"));
    ForcaCaixaAlta(edLogin);
    edSenha = new TEditZk(this);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setEchoMode(QLineEdit::Password);
    ForcaCaixaAlta(edSenha);
    btnLogin = new TBitBtnZk(QStringLiteral("Login"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setDefault(true);
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    // Room for a login and a password as typed; the form is sized to its content.
    for (TEditZk* e : {edLogin, edSenha})
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 30);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Login"), edLogin);
    campos->addRow(QStringLiteral("Senha"), edSenha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnLogin);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(campos);
    lay->addLayout(botoes);

    connect(btnLogin, &QPushButton::clicked, this, [this] { btnLoginClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
}

void TfLogin::formShow() {
    edLogin->clear();
    edSenha->clear();
    raise();
    activateWindow();
    edLogin->setFocus();
}

void TfLogin::btnLoginClick() {
    // One condition covers both login and digest, so an unknown login and a wrong password give
    // the same empty result and the same message.
    db::Query q(
        QStringLiteral("SELECT id_usuario, ativo, id_perfil FROM usuarios WHERE login = :login AND "
                       "senha = :senha"));
    q.bind(QStringLiteral("login"), edLogin->text());
    // The digest is taken of the login followed directly by the password: "ANA" and "X1" give the
    // digest of "ANAX1". A password stored for one login therefore does not match under another.
    q.bind(QStringLiteral("senha"), core::GeraMD5(edLogin->text() + edSenha->text()));
    q.exec();
    if (!q.next()) {
        ExibeMensagem(QStringLiteral("Login e/ou senha não cadastrados."));
        RecusaSenha();
        return;
    }
    // The columns are copied out before the query is closed, since the row cannot be read
    // afterwards.
    const int idUsuario = int(q.value(0).toInt());
    const QString ativo = q.value(1).toString();
    const int idPerfil = int(q.value(2).toInt());
    q.close();
    // Tested after the password matched, so the inactive notice goes to someone who typed a valid
    // pair.
    if (ativo == QLatin1String("N")) {
        ExibeMensagem(
            QStringLiteral("Usuário está inativo, entre em contato com o administrador do "
                           "sistema para maiores informações."));
        RecusaSenha();
        return;
    }
    // The session is filled before the callback runs, so that the callback can read the new user's
    // profile from it.
    AmbSessao().AMB_IdUsuario = idUsuario;
    AmbSessao().AMB_IdPerfilUsuario = idPerfil;
    // An empty std::function would throw when called, hence the test.
    if (SetaPermissoesMenu) SetaPermissoesMenu();
    done(QDialog::Accepted);
}

void TfLogin::RecusaSenha() {
    // A refused password is not left in its field for the next try.
    edSenha->clear();
    edSenha->setFocus();
}

void TfLogin::btnFecharClick() {
    ui::requestTermination();
    done(QDialog::Rejected);
}

bool ExecutaLogin(const std::function<void()>& setaPermissoesMenu) {
    TfLogin login;
    login.SetaPermissoesMenu = setaPermissoesMenu;
    // Accepted alone is not enough: a user id of 0 counts as no login. After "Fechar" the
    // termination is requested a second time below.
    if (login.showModal() == QDialog::Accepted && AmbSessao().AMB_IdUsuario != 0) return true;
    ui::requestTermination();  // also when the window was closed without "Fechar"
    return false;
}
