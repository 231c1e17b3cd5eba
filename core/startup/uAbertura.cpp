#include "core/startup/uAbertura.h"

#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "core/Mensagens.h"
#include "core/startup/DataModuleConexao.h"
#include "core/startup/Suporte.h"
#include "core/startup/uConfigBancoDados.h"
#include "platform/db/ErrorCause.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"

QString TextoErroMonoposto(const db::Error& erro) {
    // The system's client library is used, never one from the program's folder: no advice about it.
    return ComCausa(
        erro,
        QStringLiteral("Não consegui encontrar o banco de dados as possíveis causas podem ser:\r"
                       " 1 - Verifique se o arquivo CORVANE.FDB está na mesma pasta onde está "
                       "instalado o sistema\r"
                       " Caso não consiga resolver entre em contato através do email ") +
            kSuporteEmail + QStringLiteral(" ou pelo telefone: ") + kSuporteTelefone +
            QStringLiteral("\r E diga o código de erro:") + erro.message());
}

namespace {
const QColor kAzul(0, 84, 166);
const QColor kAzulCeu(135, 206, 235);
constexpr int kBarra = 6, kPainel = 40;
constexpr int kEsperaPintura = 2000;  // ms

// Shows the database-folder dialog as start-up does (no "Menu" mode); `pedeSenha` after the
// server refused the password.
void MostraConfigBancoDados(bool pedeSenha = false) {
    TfConfigBancoDados dlg;
    dlg.Operacao.clear();
    dlg.PedeSenha = pedeSenha;
    ui::execModal(dlg);
}
}  // namespace

TfAbertura::TfAbertura(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::SplashScreen) {
    setObjectName(QStringLiteral("fAbertura"));
    setFixedSize(539, 231);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    Label1 = new QLabel(QStringLiteral("Carregando Módulo: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(15);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->setGeometry(12, height() - kPainel, width() - 24, kPainel - kBarra);
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void TfAbertura::Exibe() {
    show();
    raise();
    // A window appears only once the window system has mapped it: wait for its first paint
    // (briefly, should there be no screen to paint on) before the connection blocks the loop.
    if (!pintado_) {
        QEventLoop espera;
        espera_ = &espera;
        QTimer::singleShot(kEsperaPintura, &espera, &QEventLoop::quit);
        espera.exec(QEventLoop::ExcludeUserInputEvents);
        espera_ = nullptr;
    }
    repaint();
}

void TfAbertura::paintEvent(QPaintEvent*) {
    pintado_ = true;
    if (espera_) QMetaObject::invokeMethod(espera_, &QEventLoop::quit, Qt::QueuedConnection);
    QPainter p(this);
    p.fillRect(0, 0, width(), kBarra, kAzul);
    p.fillRect(0, height() - kPainel - kBarra, width(), kBarra, kAzul);
    p.fillRect(0, height() - kPainel, width(), kPainel, kAzulCeu);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kAzul);
    p.drawText(QRect(0, kBarra, width(), height() - kPainel - 2 * kBarra), Qt::AlignCenter,
               QStringLiteral("Corvane"));
}

void TfAbertura::IniciaConexao() {
    QString pasta;
    if (ModoMonoposto())
        pasta = sys::programFolder();
    else if (ConfigIniExiste() && PastaValida(PastaConfigurada()))
        pasta = PastaConfigurada();
    else
        return;  // FormShow asks where the database is
    const db::ConnectionParams p = TdmConexao::Parametros(pasta, false);
    db::Connection& c = TdmConexao::instancia().Conexao;
    conexao_ = std::async(std::launch::async, [&c, p] { c.open(p); });
}

void TfAbertura::FormShow() {
    TdmConexao& dm = TdmConexao::instancia();
    // Started by IniciaConexao, or opened here; either way a failure is told the same.
    const bool iniciada = conexao_.valid();
    const auto conecta = [&](const QString& pasta) {
        if (iniciada)
            conexao_.get();
        else
            dm.Conecta(pasta, false);
    };
    if (ModoMonoposto()) {
        try {
            conecta(sys::programFolder());
        } catch (const db::Error& e) {
            ExibeErro(TextoErroMonoposto(e));
            ui::requestTermination();
        }
        return;
    }
    // An empty or garbled PATH counts as no Config.ini at all.
    const auto semPasta = [] { return !ConfigIniExiste() || !PastaValida(PastaConfigurada()); };
    if (!iniciada && semPasta()) {
        MostraConfigBancoDados();
        if (ui::terminationRequested()) return;
        if (semPasta()) {
            MostraConfigBancoDados();
            return;
        }
    }
    // Network mode. A "Gravar" in the dialog leaves its own connection open; start-up goes on with
    // it.
    try {
        conecta(PastaConfigurada());
    } catch (const db::Error& e) {
        ExibeErroPasta(e);  // shown, and logged with its box
        MostraConfigBancoDados(db::causeOf(e) == db::Cause::Login);
    }
}
