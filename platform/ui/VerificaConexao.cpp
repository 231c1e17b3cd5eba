#include "platform/ui/VerificaConexao.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <thread>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/LinkState.h"
#include "platform/db/PeerWatch.h"
#include "platform/db/Waiting.h"

namespace ui {

namespace {
Q_LOGGING_CATEGORY(lcConexao, "corvane.conexao")

// How long the server has to answer a question; then it is asked again a second later.
constexpr int kEsperaResposta = 2000;
constexpr std::chrono::milliseconds kPerguntaDeNovo{1000};
}  // namespace

// Shared with the thread that asks the server, which may outlive the check.
struct VerificaConexao::Estado {
    VerificaConexao* dono = nullptr;  // nullptr once the check is gone; read on the user's thread
    bool sondando = false, checando = false, deNovo = false;
    bool avisada = false;
    QString situacao;  // told last: empty while connected
};

VerificaConexao::VerificaConexao(QObject* dono, std::function<bool()> checa,
                                 std::function<void(const QString&)> situacao)
    : dono_(dono),
      checa_(std::move(checa)),
      situacao_(std::move(situacao)),
      estado_(std::make_shared<Estado>()) {
    estado_->dono = this;
    // The line follows the connection at once, whoever found it lost or brought it back (a
    // statement, the password window), not at the next tick.
    if (dono)
        db::watchLinkState(db::Connection::instance(), dono, [estado = estado_](db::LinkState s) {
            if (!estado->dono) return;
            estado->dono->informa(s == db::LinkState::Up     ? QString()
                                  : s == db::LinkState::Lost ? textoSemConexao()
                                                             : textoSenhaRecusada());
        });
}

VerificaConexao::~VerificaConexao() {
    estado_->dono = nullptr;
}

QString VerificaConexao::textoSemConexao() {
    return QStringLiteral(
        "Sem conexão com o servidor do banco de dados: o programa se reconecta sozinho quando ele "
        "responder.");
}

QString VerificaConexao::textoSenhaRecusada() {
    return QStringLiteral(
        "O servidor do banco de dados recusou a senha guardada nesta estação: a nova senha é "
        "pedida no próximo uso.");
}

bool VerificaConexao::emCurso() const {
    return estado_->sondando || estado_->checando;
}

bool VerificaConexao::conectada() const {
    return estado_->situacao.isEmpty();
}

void VerificaConexao::verifica() {
    Estado& e = *estado_;
    if (e.sondando || e.checando) return;
    auto& c = db::Connection::instance();
    if (c.inTransaction() || db::callUnderWay(c)) return;
    // Asking again would only be refused again, and the server makes a workstation that keeps
    // failing to log in wait: nothing until the clerk gives the new password.
    if (c.passwordRefused()) {
        informa(textoSenhaRecusada());
        return;
    }
    const auto servidor = db::peer::serverOf(c.params().database);
    if (!servidor) {
        roda();
        return;
    }
    e.sondando = true;
    std::thread([estado = estado_, servidor = *servidor] {
        const bool responde = db::peer::answers(servidor, kEsperaResposta);
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [estado, responde] {
                    estado->sondando = false;
                    if (estado->dono) estado->dono->resposta(responde);
                },
                Qt::QueuedConnection);
    }).detach();
}

void VerificaConexao::resposta(bool responde) {
    Estado& e = *estado_;
    if (!responde) {
        if (!std::exchange(e.avisada, true))
            qCWarning(lcConexao).noquote()
                << QStringLiteral(
                       "O servidor do banco de dados %1 não responde; a conexão é verificada de "
                       "novo a cada segundo, sem janela.")
                       .arg(db::Connection::instance().params().database);
        informa(textoSemConexao());
        if (dono_ && !std::exchange(e.deNovo, true))
            QTimer::singleShot(kPerguntaDeNovo, dono_, [estado = estado_] {
                estado->deNovo = false;
                if (estado->dono) estado->dono->verifica();
            });
        return;
    }
    // A save the clerk began meanwhile has the connection.
    auto& c = db::Connection::instance();
    if (c.inTransaction() || db::callUnderWay(c)) return;
    roda();
}

void VerificaConexao::roda() {
    const std::shared_ptr<Estado> estado = estado_;  // the check runs events: it may go
    estado->checando = true;
    bool ok = false;
    try {
        ok = checa_();
    } catch (...) {
        // The check tells its own failures; it only did not connect.
        ok = false;
    }
    estado->checando = false;
    if (!estado->dono) return;
    informa(ok                                             ? QString()
            : db::Connection::instance().passwordRefused() ? textoSenhaRecusada()
                                                           : textoSemConexao());
}

void VerificaConexao::informa(const QString& situacao) {
    Estado& e = *estado_;
    if (situacao.isEmpty()) e.avisada = false;
    if (e.situacao == situacao) return;
    e.situacao = situacao;
    if (situacao.isEmpty())
        qCInfo(lcConexao).noquote() << QStringLiteral(
            "O servidor do banco de dados voltou a responder; conexão verificada.");
    if (situacao_) situacao_(situacao);
}

}  // namespace ui
