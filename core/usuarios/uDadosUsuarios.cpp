#include "core/usuarios/uDadosUsuarios.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Ambiente.h"
#include "core/Funcoes.h"
#include "core/Identificadores.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/usuarios/CaixaAlta.h"
#include "core/cadastro/ComboCadastro.h"
#include "core/usuarios/DataModuleUsuarios.h"
#include "core/usuarios/Log.h"
#include "core/usuarios/uDadosPerfis.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace {

const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NÃO");

TEditZk* novoCampo(QWidget* dono, const char* nome, int tamanho, bool senha) {
    auto* e = new TEditZk(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    ForcaCaixaAlta(e);
    if (senha) e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

TfDadosUsuarios::TfDadosUsuarios(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fDadosUsuarios"));
    setWindowTitle(QStringLiteral("Usuários"));

    edNome = novoCampo(this, "edNome", 50, false);
    edLogin = novoCampo(this, "edLogin", 20, false);
    edSenha = novoCampo(this, "edSenha", 50, true);
    edRSenha = novoCampo(this, "edRSenha", 50, true);
    cbAtivo = new TComboBoxZk(this);
    cbAtivo->setObjectName(QStringLiteral("cbAtivo"));
    cbAtivo->addItems({kSim, kNao});
    cbPerfis = new cadastro::ComboCadastro("perfis", "id_perfil", "descricao", std::nullopt, this);
    cbPerfis->setObjectName(QStringLiteral("cbPerfis"));
    btnNPerfil = new TBitBtnZk(QStringLiteral("+"), this);
    btnNPerfil->setObjectName(QStringLiteral("btnNPerfil"));
    btnNPerfil->setToolTip(QStringLiteral("Novo Perfil"));
    btnNPerfil->setStatusTip(QStringLiteral("Faz o cadastramento de um novo perfil."));
    btnGravar = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nome Completo do Usuário"), edNome);
    campos->addRow(QStringLiteral("Login"), edLogin);
    campos->addRow(QStringLiteral("Senha"), edSenha);
    campos->addRow(QStringLiteral("Repita a Senha"), edRSenha);
    campos->addRow(QStringLiteral("Ativo"), cbAtivo);
    auto* perfil = new QHBoxLayout;
    perfil->addWidget(cbPerfis, 1);
    perfil->addWidget(btnNPerfil);
    campos->addRow(QStringLiteral("Perfil do Usuário"), perfil);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lbStatus(), 1);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(campos);
    lay->addLayout(botoes);

    connect(edLogin, &TEditZk::exited, this, [this] {
        if (!edLogin->text().trimmed().isEmpty()) LoginExiste();
    });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnNPerfil, &QPushButton::clicked, this, [this] { btnNPerfilClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
}

bool TfDadosUsuarios::LoginExiste() {
    db::Query q(QStringLiteral(
        "SELECT login FROM usuarios WHERE login = :login AND ID_USUARIO != :id_usuario"));
    q.bind(QStringLiteral("login"), edLogin->text());
    q.bind(QStringLiteral("id_usuario"), IdUsuario);
    q.exec();
    if (!q.next()) return false;
    q.close();
    ExibeMensagem(
        QStringLiteral("Esse login já está sendo usuado por outro usuário, tente outro login."));
    edLogin->clear();
    edLogin->setFocus();
    return true;
}

void TfDadosUsuarios::LimparCampos() {
    for (TEditZk* e : {edNome, edLogin, edSenha, edRSenha}) e->clear();
    cbAtivo->setCurrentText(kSim);
    cbPerfis->setCurrentIndex(cbPerfis->count() > 0 ? 0 : -1);
}

void TfDadosUsuarios::CamposEmReadOnly(bool CampoEmReadOnly) {
    for (TEditZk* e : {edNome, edLogin, edSenha, edRSenha}) e->setReadOnly(CampoEmReadOnly);
    cbAtivo->setEnabled(!CampoEmReadOnly);
    cbPerfis->setEnabled(!CampoEmReadOnly);
    btnNPerfil->setEnabled(!CampoEmReadOnly);
}

void TfDadosUsuarios::formShow() {
    cbPerfis->recarrega();
    LimparCampos();
    if (Operacao == QLatin1String("Novo")) {
        IdUsuario = 0;
        setWindowTitle(QStringLiteral("Inclusão de Novos Usuários"));
    } else if (Operacao == QLatin1String("Alterar")) {
        db::DataSet& u = *dmUsuarios().CdsUsuarios;
        edNome->setText(u.field(QStringLiteral("NOME")).asString());
        edLogin->setText(u.field(QStringLiteral("LOGIN")).asString());
        cbAtivo->setCurrentText(
            u.field(QStringLiteral("ATIVO")).asString() == QLatin1String("N") ? kNao : kSim);
        cbPerfis->setCurrentKey(u.field(QStringLiteral("ID_PERFIL")).asInteger());
        setWindowTitle(QStringLiteral("Alteração de Usuário"));
    }
    lbStatus()->clear();
    edNome->setFocus();
    btnGravar->setVisible(true);
    CamposEmReadOnly(false);
}

void TfDadosUsuarios::btnGravarClick() {
    auto recusa = [](const QString& texto, TEditZk* campo) {
        ExibeMensagem(texto);
        campo->setFocus();
    };
    if (edNome->text().trimmed().isEmpty())
        return recusa(QStringLiteral("O campo do nome do usuário precisa ser preenchido, preencha "
                                     "o campo do nome do usuário e tente novamente."),
                      edNome);
    if (edSenha->text().trimmed().isEmpty())
        return recusa(QStringLiteral("O campo da senha precisa ser preenchido, preencha o campo da "
                                     "senha e tente novamente."),
                      edSenha);
    if (edSenha->text() != edRSenha->text())
        return recusa(QStringLiteral("As senhas não estão iguais, digite novamente a senha e "
                                     "repita a senha."),
                      edSenha);
    if (edLogin->text().trimmed().isEmpty())
        return recusa(QStringLiteral("O campo do login precisa ser preenchido, preencha o campo do "
                                     "login e tente novamente."),
                      edLogin);
    if (LoginExiste()) return;

    const bool alterar = Operacao == QLatin1String("Alterar");
    // While login is on, the last active administrator stays one: demoting or deactivating him
    // would switch login off and open every screen to whoever sits at the workstation.
    const bool continuaAdministrador =
        cbAtivo->currentText() == kSim && cbPerfis->currentKey() == 1;
    if (alterar && AMB().AMB_Login == ChaveLogin::Ligado && !continuaAdministrador &&
        TdmUsuarios::EhAdministradorAtivo(IdUsuario) &&
        TdmUsuarios::NroUsuariosAdministradoresAtivos() <= 1)
        return recusa(QStringLiteral("Esse usuário é o único usuário ativo com o perfil de "
                                     "administrador, ele não pode ser inativado nem mudar de "
                                     "perfil enquanto o login/senha estiver habilitado."),
                      edNome);

    QString loginAntigo;
    if (alterar) {
        db::DataSet& u = *dmUsuarios().CdsUsuarios;
        if (u.field(QStringLiteral("ID_USUARIO")).asInteger() != IdUsuario)
            u.locate(QStringLiteral("ID_USUARIO"), IdUsuario);
        loginAntigo = u.field(QStringLiteral("LOGIN")).asString();
    }
    const bool gravou = Grava();
    VerificaUltimoAdministrador();
    if (!gravou) return;

    const QString login = edLogin->text(), nome = edNome->text();
    if (!alterar) {
        GeraLog(QStringLiteral("Novo usuário cadastrado, login:") + login +
                QStringLiteral(", nome:") + nome + QLatin1Char('.'));
        mostraStatus(QStringLiteral("Usuário cadastrado com sucesso."), 5000);
        LimparCampos();
        edNome->setFocus();
        return;
    }
    if (loginAntigo != login)
        GeraLog(QStringLiteral("Usuário alterado, login antigo:") + loginAntigo +
                QStringLiteral(", novo ") + QStringLiteral("login:") + login + QLatin1Char('.'));
    else
        GeraLog(QStringLiteral("Usuário alterado, login:") + login + QLatin1Char('.'));
    ExibeMensagem(QStringLiteral("Usuário alterado com sucesso."));
    done(QDialog::Accepted);
}

// Writes the user through the list's rows; on failure the list is read again and the user told.
bool TfDadosUsuarios::Grava() {
    const bool alterar = Operacao == QLatin1String("Alterar");
    db::DataSet& u = *dmUsuarios().CdsUsuarios;
    try {
        if (alterar) {
            u.edit();
        } else {
            u.append();
            u.setValue(QStringLiteral("ID_USUARIO"),
                       core::RetornaProximoId("usuarios", "id_usuario"));
        }
        u.setValue(QStringLiteral("NOME"), edNome->text());
        u.setValue(QStringLiteral("LOGIN"), edLogin->text());
        u.setValue(QStringLiteral("SENHA"), core::GeraMD5(edLogin->text() + edSenha->text()));
        u.setValue(QStringLiteral("ATIVO"),
                   cbAtivo->currentText() == kSim ? QStringLiteral("S") : QStringLiteral("N"));
        u.setValue(QStringLiteral("ID_PERFIL"), cbPerfis->keyValue());
        u.setValue(QStringLiteral("DESCRICAO"), cbPerfis->currentText());
        u.post();
        if (u.applyUpdates("usuarios") > 0) throw db::Error(u.lastApplyError());
        return true;
    } catch (const std::exception&) {
        if (u.state() == db::DataSet::State::Edit || u.state() == db::DataSet::State::Insert)
            u.cancel();
        u.cancelUpdates();
        try {
            u.refresh();
        } catch (const std::exception&) {
            // The list stays as it was; the warning below says the save failed.
        }
        ExibeAviso(alterar ? QStringLiteral("Não foi possível alterar o usuário. Tente novamente, "
                                            "caso o problema persista entre em contato com o "
                                            "suporte técnico.")
                           : QStringLiteral("Não foi possível cadastrar o usuário. Tente "
                                            "novamente, caso o problema persista entre em contato "
                                            "com o suporte técnico."));
        return false;
    }
}

// The combo box then offers the profiles saved there; the choice stays as it was.
void TfDadosUsuarios::btnNPerfilClick() {
    if (!fDadosPerfis_) fDadosPerfis_ = new TfDadosPerfis(this);
    fDadosPerfis_->novoFora(QStringLiteral("DadosUsuarios"));
    cbPerfis->recarrega();
}

void TfDadosUsuarios::btnFecharClick() {
    close();
}
