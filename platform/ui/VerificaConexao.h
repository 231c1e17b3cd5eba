#pragma once
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace ui {

// The main window's idle check of the connection, in the background: a counter nobody is using
// never gets a window over it, and its keys and clicks are never taken. Over the network the
// server is first asked, on a thread of its own, whether it answers at all (db::peer::answers);
// only then does the check run its statement and its reconnect on the user's thread (`checa`,
// under EsperaBanco::Verificacao: each call given up after Limite, nothing shown). While the
// server does not answer, `situacao` is told so (for the status line) and the server is asked
// again every second, so the connection comes back within a few seconds of the server. Once the
// server refused the kept password, nothing is asked until the clerk gives another one. Between
// ticks, `situacao` follows the connection's own state as it changes (a call that found the link
// lost, a refused password, an open that went through).
class VerificaConexao {
public:
    // `checa` runs the check and its reconnect; true once the connection answered. `situacao`
    // is told the state in words as it changes (empty: connected).
    VerificaConexao(QObject* dono, std::function<bool()> checa,
                    std::function<void(const QString&)> situacao);
    ~VerificaConexao();
    VerificaConexao(const VerificaConexao&) = delete;
    VerificaConexao& operator=(const VerificaConexao&) = delete;

    // One tick: nothing while a save is open or a call is under way, or a check still runs.
    void verifica();
    // A question to the server or a check under way (tests wait for its end).
    bool emCurso() const;
    // The server answered the last question and the last check went through.
    bool conectada() const;

    static QString textoSemConexao();
    // The server refused the kept password on a reconnect: the check stops until it is given.
    static QString textoSenhaRecusada();

private:
    struct Estado;
    void resposta(bool responde);
    void roda();
    void informa(const QString& situacao);  // empty: connected

    QPointer<QObject> dono_;
    std::function<bool()> checa_;
    std::function<void(const QString&)> situacao_;
    std::shared_ptr<Estado> estado_;
};

}  // namespace ui
