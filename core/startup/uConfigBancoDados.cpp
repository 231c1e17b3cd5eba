#include "core/startup/uConfigBancoDados.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FocoZk.h"
#include "core/controls/LabelZk.h"
#include "core/startup/DataModuleConexao.h"
#include "core/startup/Suporte.h"
#include "platform/db/ErrorCause.h"
#include "platform/sys/LogFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

QString TextoSenhaRecusada(bool naJanela) {
    // The server's password may have been changed since it was installed: the one it keeps now.
    return db::causeText(db::Cause::Login) +
           QStringLiteral(
               " A senha pedida é a do administrador (SYSDBA) do servidor Firebird, a que ele usa "
               "agora, guardada no servidor em /etc/firebird/3.0/SYSDBA.password: a que o "
               "comando de instalação do servidor mostrou ou, se foi trocada depois, a nova. ") +
           (naJanela ? QStringLiteral("Digite-a em \"Senha do Banco de Dados\" nesta janela e "
                                      "clique em \"Gravar\".")
                     : QStringLiteral(
                           "Digite-a em \"Senha do Banco de Dados\" na janela \"Configurações do "
                           "Banco de Dados\" (na partida ou em "
                           "Utilitários->Configuração do Banco de Dados) e clique em \"Gravar\"."));
}

void PedeNovaSenha() {
    TfConfigBancoDados dlg;
    dlg.Operacao = QStringLiteral("Senha");
    ui::execModal(dlg);
}

namespace {
[[maybe_unused]] const bool pedidoSenha = (ui::setSenhaRecusada(&PedeNovaSenha), true);
}  // namespace

QString ComCausa(const db::Error& erro, const QString& texto) {
    const db::Cause c = db::causeOf(erro);
    const QString causa = c == db::Cause::Login ? TextoSenhaRecusada() : db::causeText(c);
    return causa.isEmpty() ? texto : causa + QStringLiteral("\r\r") + texto;
}

QString TextoErroPasta(const db::Error& erro, bool naJanela) {
    // The database was found: only the password is wrong, and the folder's advice would mislead.
    if (db::causeOf(erro) == db::Cause::Login)
        return TextoSenhaRecusada(naJanela) +
               QStringLiteral("\r\r Caso não consiga resolver entre em contato através do email ") +
               kSuporteEmail + QStringLiteral(" ou pelo telefone: ") + kSuporteTelefone +
               QStringLiteral(";");
    return ComCausa(
        erro,
        QStringLiteral("Não consegui encontrar o banco de dados, mensagem de erro:") +
            erro.message() +
            QStringLiteral(
                "\r\r\r Caso não saiba o caminho da rede acesse o sistema no servidor e entre em "
                "Ajuda->Informações sobre o Sistema;\r Caso não consiga resolver entre em contato "
                "através do email ") +
            kSuporteEmail + QStringLiteral(" ou pelo telefone: ") + kSuporteTelefone +
            QStringLiteral(";"));
}

void ExibeErroPasta(const db::Error& erro, bool digitada, bool naJanela) {
    const db::Cause causa = db::causeOf(erro);
    if (digitada) {
        // What was typed and refused may be anything, a password typed in the folder field too:
        // the log keeps the cause and the engine's codes, never the text nor the engine's words,
        // which repeat it.
        QStringList codigos;
        for (const long c : erro.codes()) codigos << QString::number(c);
        ExibeErroSemDigitado(
            TextoErroPasta(erro, naJanela),
            (causa == db::Cause::Login ? QStringLiteral("Senha do banco de dados recusada")
                                       : QStringLiteral("Caminho do banco de dados recusado")) +
                QStringLiteral(" (o texto digitado não é registrado): ") +
                (causa == db::Cause::Other ? QStringLiteral("causa não identificada.")
                                           : db::causeText(causa)) +
                QStringLiteral(" Códigos do motor: ") + codigos.join(QStringLiteral(", ")));
        return;
    }
    // The engine's words are not in a refused password's box: they go to the log.
    if (causa == db::Cause::Login)
        core::RegistraFalha(lcSistema(), QStringLiteral("Senha do banco de dados recusada"), erro);
    ExibeErro(TextoErroPasta(erro, naJanela));
}

TfConfigBancoDados::TfConfigBancoDados(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fConfigBancoDados"));
    setWindowTitle(QStringLiteral("Configurações do Banco de Dados"));
    // The close button (and Esc) act as "Sair do Sistema" / "Fechar".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* titulo = new TLabelZk(QStringLiteral("Configuração do Banco de Dados"), this);
    QFont f = titulo->font();
    f.setPointSize(14);
    titulo->setFont(f);
    edPathDados = new TEditZk(this);
    edPathDados->setObjectName(QStringLiteral("edPathDados"));
    edPathDados->setFixedWidth(682);
    edPathDados->setPlaceholderText(QStringLiteral(
        "exemplo: /home/loja/corvane  ou  servidor/3050:/var/lib/firebird/3.0/data"));
    // The field's focus colour is the info colour here, not the edit's usual cream.
    edPathDados->setCorFoco(QColor(zk::clInfoBk));
    btnSalvar_Dados = new TBitBtnZk(QStringLiteral("Gravar"), this);
    btnTestar = new TBitBtnZk(QStringLiteral("Testar"), this);
    btnSair = new TBitBtnZk(QStringLiteral("Sair do Sistema"), this);
    btnSalvar_Dados->setObjectName(QStringLiteral("btnSalvar_Dados"));
    btnTestar->setObjectName(QStringLiteral("btnTestar"));
    btnSair->setObjectName(QStringLiteral("btnSair"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(titulo);
    lay->addWidget(new TLabelZk(QStringLiteral("Caminho do Banco de Dados no Servidor"), this));
    lay->addWidget(edPathDados);
    auto* formato = new TLabelZk(
        QStringLiteral("Banco de dados em outro computador: nome ou IP do servidor, barra, porta, "
                       "dois-pontos e a pasta no servidor (exemplo: "
                       "servidor/3050:/var/lib/firebird/3.0/data)."),
        this);
    formato->setObjectName(QStringLiteral("lbFormatoCaminho"));
    lay->addWidget(formato);
    // The server's password, kept beside Config.ini by "Gravar" (never in it).
    auto* rotuloSenha = new TLabelZk(
        QStringLiteral("Senha do Banco de Dados (administrador SYSDBA do servidor)"), this);
    edSenha = new TEditZk(this);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setEchoMode(QLineEdit::Password);
    edSenha->setFixedWidth(300);
    rotuloSenha->setBuddy(edSenha);
    lay->addWidget(rotuloSenha);
    lay->addWidget(edSenha);
    lay->addWidget(new TLabelZk(
        QStringLiteral("Caso seja o servidor deixe como está e clique em gravar."), this));
    lay->addWidget(new TLabelZk(
        QStringLiteral("Caso seja a estação, o caminho da rede pode ser encontrado no servidor "
                       "em Ajuda->Informações sobre o Sistema"),
        this));
    lay->addWidget(new TLabelZk(QStringLiteral("Suporte: ") + kSuporteEmail, this));
    lay->addWidget(new TLabelZk(QStringLiteral("Telefone: ") + kSuporteTelefone, this));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (auto* b : {btnSalvar_Dados, btnTestar, btnSair}) botoes->addWidget(b);
    lay->addLayout(botoes);

    // The password is typed after the folder: Tab goes there before the buttons.
    setTabOrder(edPathDados, edSenha);
    setTabOrder(edSenha, btnSalvar_Dados);
    setTabOrder(btnSalvar_Dados, btnTestar);
    setTabOrder(btnTestar, btnSair);

    connect(btnTestar, &QPushButton::clicked, this, [this] { btnTestarClick(); });
    connect(btnSalvar_Dados, &QPushButton::clicked, this, [this] { btnSalvar_DadosClick(); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
}

void TfConfigBancoDados::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TfConfigBancoDados::closeEvent(QCloseEvent* e) {
    e->ignore();  // closes only through btnSair's own ending, which may fail and keep it open
    ui::guarded([this] { btnSairClick(); });
}

void TfConfigBancoDados::FormShow() {
    const bool senha = Operacao == QLatin1String("Senha");
    btnSair->setText(Operacao == QLatin1String("Menu") || senha
                         ? QStringLiteral("Fechar")
                         : QStringLiteral("Sair do Sistema"));
    // The running program stays on its database: only the password changes, and is proved by
    // "Gravar" itself.
    edPathDados->setReadOnly(senha);
    btnTestar->setVisible(!senha);
    // The server the start command was given proposes itself on a folder not yet configured.
    const QString servidor = qEnvironmentVariable("CORVANE_SERVIDOR");
    edPathDados->setText(ConfigIniExiste()     ? PastaConfigurada()
                         : !servidor.isEmpty() ? servidor
                                               : sys::programFolder() + QLatin1Char('/'));
    edSenha->setText(TdmConexao::SenhaAdministrador());
    // Where the password is asked for, it is typed into its own field, hidden, not over the
    // folder.
    if (PedeSenha || senha || (!servidor.isEmpty() && edSenha->text().isEmpty())) {
        edSenha->setFocus(Qt::OtherFocusReason);
        edSenha->selectAll();
    }
}

void TfConfigBancoDados::focaCausa(const db::Error& erro) {
    // What was refused is what the clerk corrects: the password, or else the folder.
    TEditZk* campo = db::causeOf(erro) == db::Cause::Login ? edSenha : edPathDados;
    campo->setFocus();
    campo->selectAll();
}

bool TfConfigBancoDados::ConectaCampo() {
    try {
        TdmConexao::instancia().Conecta(edPathDados->text(), true, edSenha->text());
        return true;
    } catch (const db::Error& e) {
        ExibeErroPasta(e, true, true);  // shown, and logged with its box
        focaCausa(e);
        return false;
    }
}

void TfConfigBancoDados::btnTestarClick() {
    if (!ConectaCampo()) return;  // from the menu the program now stays disconnected until "Fechar"
    if (Operacao == QLatin1String("Menu")) {
        // Keep the running program on its configured database.
        try {
            TdmConexao::instancia().Conecta(PastaConfigurada(), true);
        } catch (const db::Error& e) {
            ExibeErroPasta(e, false, true);  // shown, and logged with its box
            focaCausa(e);
            return;
        }
    }
    ExibeMensagem(QStringLiteral("Banco de dados encontrado."));
}

bool TfConfigBancoDados::ReconectaComSenha() {
    db::Connection& c = TdmConexao::instancia().Conexao;
    db::ConnectionParams p = c.params();
    p.password = edSenha->text();
    try {
        c.open(p);
    } catch (const db::Error& e) {
        ExibeErroPasta(e, true, true);  // shown, and logged with its box
        focaCausa(e);
        return false;
    }
    try {
        sys::addLogSecret(p.password);
        GravaSenhaBanco(p.password);
    } catch (const std::exception& e) {
        // Connected for this run; the next start would ask again.
        core::RegistraFalha(lcSistema(), QStringLiteral("Nova senha do banco de dados não gravada"),
                            e);
        ExibeErro(QStringLiteral("A nova senha foi aceita pelo servidor e o programa está "
                                 "conectado, mas não pôde ser guardada nesta estação: ") +
                  QString::fromUtf8(e.what()) +
                  QStringLiteral(" Na próxima entrada no sistema ela será pedida de novo."));
        done(QDialog::Accepted);
        return true;
    }
    qCInfo(lcSistema()).noquote()
        << "Nova senha do banco de dados aceita pelo servidor e gravada; conexão restabelecida:"
        << p.database;
    done(QDialog::Accepted);
    return true;
}

void TfConfigBancoDados::btnSalvar_DadosClick() {
    if (Operacao == QLatin1String("Senha")) {
        ReconectaComSenha();
        return;
    }
    if (!ConectaCampo()) return;
    try {
        // The folder, also when the path to the file itself was typed.
        edPathDados->setText(TdmConexao::PastaDoBanco(edPathDados->text()));
        // The password first: a Config.ini without it would start on a refused login.
        if (!edSenha->text().isEmpty()) {
            sys::addLogSecret(edSenha->text());
            GravaSenhaBanco(edSenha->text());
        }
        GravaPastaConfigurada(edPathDados->text());
        qCInfo(lcSistema()).noquote()
            << "Banco de dados configurado em Config.ini:" << edPathDados->text();
    } catch (const std::exception& e) {
        ExibeErro(QString::fromUtf8(e.what()));
        return;
    }
    if (Operacao == QLatin1String("Menu")) {
        ExibeMensagem(
            QStringLiteral("Para que as configurações surtam efeito é necessário sair do sistema e "
                           "entrar novamente."));
        TdmConexao::instancia().Conexao.close();
        ui::requestTermination();
    }
    done(QDialog::Accepted);
}

void TfConfigBancoDados::btnSairClick() {
    // Without a new password the program stays disconnected, and asks again at the next use.
    if (Operacao == QLatin1String("Senha")) {
        qCInfo(lcSistema()) << "Janela da nova senha do banco de dados fechada sem senha.";
        done(QDialog::Rejected);
        return;
    }
    if (Operacao != QLatin1String("Menu")) {
        ui::requestTermination();
        done(QDialog::Rejected);
        return;
    }
    // A failure here reaches the general error box and the dialog stays open.
    TdmConexao::instancia().Conecta(PastaConfigurada(), true);
    done(QDialog::Rejected);
}
