/*
 * Lets the user choose whether the program asks for login and password at start. Showing the form
 * reads the stored choice into the session and the combo box; saving writes it to the database,
 * then to the session, and ends the program if login was switched on.
 */
#include "core/usuarios/uConfiguracoesLogin.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/ambiente/Codigos.h"
#include "core/ambiente/Sessao.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/LabelZk.h"
#include "core/startup/DataModuleConfiguracoes.h"
#include "core/usuarios/DataModuleUsuarios.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Teclas.h"

namespace {
const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NÃO");
}  // namespace

TfConfiguracoesLogin::TfConfiguracoesLogin(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fConfiguracoesLogin"));
    setWindowTitle(QStringLiteral("Configuração de Login"));
    cbLogin = new TComboBoxZk(this);
    cbLogin->setObjectName(QStringLiteral("cbLogin"));
    cbLogin->addItems({kSim, kNao});
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* lay = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(
        new TLabelZk(QStringLiteral("Deseja ter Login/Senha ao iniciar o sistema:"), this));
    linha->addWidget(cbLogin);
    lay->addLayout(linha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    lay->addLayout(botoes);

    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfConfiguracoesLogin::formShow() {
    db::Query q(QStringLiteral("SELECT login FROM configuracoes"));
    // The session takes over the stored value too, so merely opening this form brings AMB_Login in
    // line with the database. The combo box shows NÃO for Desligado and SIM for anything else.
    AmbSessao().AMB_Login = LeCodigo<ChaveLogin>(q.scalar().toString());
    cbLogin->setCurrentText(AmbSessao().AMB_Login == ChaveLogin::Desligado ? kNao : kSim);
    cbLogin->setFocus();
}

void TfConfiguracoesLogin::btnGravarClick() {
    // The count is taken at the moment of saving, because users may have changed since the form
    // was shown. On refusal neither the database nor the session is touched.
    if (TdmUsuarios::NroUsuariosAdministradoresAtivos() == 0) {
        ExibeMensagem(QStringLiteral(
            "Para habilitar o login e senha é necessário ter pelo menos um usuário cadastrado e "
            "ativo no sistema com o perfil de administrador. O cadastro dos usuários pode ser "
            "feito "
            "em Utilitários->Usuários->Cadastro de Usuários."));
        return;
    }
    const bool ligar = cbLogin->currentText() == kSim;
    // The session follows only after the transaction has returned; if the write throws, AMB_Login
    // keeps its former value and no success message appears.
    db::transact(db::Connection::instance(),
                 [ligar] { TdmConfiguracoes::instancia().GravaLogin(ligar); });
    AmbSessao().AMB_Login = ligar ? ChaveLogin::Ligado : ChaveLogin::Desligado;
    ExibeMensagem(QStringLiteral("Configurações gravadas com sucesso."));
    // Switching login off needs no restart, so the form stays open. Switching it on goes on to end
    // the program, since the current run began without asking who the user is.
    if (!ligar) return;
    ExibeMensagem(QStringLiteral(
        "O sistema será encerrado para as configurações de login/senha possam surtir efeito."));
    ui::requestTermination();
    done(QDialog::Accepted);
}
