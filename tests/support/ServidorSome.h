#pragma once
// A server that goes away under the program: its connection through a relay of the test's own,
// and the waiting where the relay stops or goes silent.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Waiting.h"
#include "platform/sys/LogFile.h"
#include "tests/support/Gravacao.h"
#include "tests/support/RelayTcp.h"

namespace test {

// The program's connection to `arquivo` on the loopback server `servidor` ("host/port") through
// `rede`, which the test stops or silences; `direto` reaches the same database straight, as
// another workstation does.
class PelaRede {
public:
    PelaRede(const QString& servidor, const QString& arquivo)
        : rede(servidor.section(u'/', 1).toInt()), servidor_(servidor), arquivo_(arquivo) {}
    // The relay started and the program's connection opened through it.
    bool abre() {
        if (!rede.inicia()) return false;
        programa.database = QStringLiteral("127.0.0.1/%1:%2").arg(rede.porta()).arg(arquivo_);
        programa.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
        sys::addLogSecret(programa.password);
        direto = programa;
        direto.database = servidor_ + QLatin1Char(':') + arquivo_;
        db::Connection::instance().close();
        db::Connection::instance().open(programa);
        return true;
    }
    // The server back after it stopped, or the forwarder after its silence, and the program's
    // connection opened on it again.
    bool volta(bool silenciou) {
        if (silenciou) rede.retoma();
        db::Connection::instance().close();
        if (!silenciou && !rede.inicia()) return false;
        db::Connection::instance().open(programa);
        return true;
    }

    RelayTcp rede;
    db::ConnectionParams programa, direto;

private:
    QString servidor_, arquivo_;
};

// The waiting of a save whose row another workstation holds: there, once, the server goes
// (the relay stopped, as a server restarted on a direct link) or the forwarder goes silent; a
// wait for the silent server is then given up, as the clerk's "Cancelar" does.
class ServidorSome final : public db::Waiting {
public:
    ServidorSome(RelayTcp& rede, bool silencia) : rede_(rede), silencia_(silencia) {
        db::setWaiting(this);
    }
    ~ServidorSome() override { db::setWaiting(nullptr); }
    ServidorSome(const ServidorSome&) = delete;
    ServidorSome& operator=(const ServidorSome&) = delete;
    bool proceed(db::WaitKind tipo, std::chrono::milliseconds) override {
        if (tipo == db::WaitKind::Lock && !sumiu_) {
            sumiu_ = true;
            if (silencia_)
                rede_.silencia();
            else
                rede_.para();
        }
        return tipo != db::WaitKind::Server;
    }
    void done() override {}
    bool sumiu() const { return sumiu_; }

private:
    RelayTcp& rede_;
    const bool silencia_;
    bool sumiu_ = false;
};

// How the server goes around a save's press: it stays; it is stopped before; it is killed in
// the middle of the save; it hangs behind a forwarder and the wait is given up.
enum class Queda { Nenhuma, Parado, Morto, Mudo };

// `aperta` (the clerk's press) with the server going as `queda` says, then back with the
// program's connection on it. In the middle means while the save waits for `trava`, a row
// another workstation holds that the save writes after others.
inline void QuedaNoClique(PelaRede& rede, Queda queda, const char* trava,
                          const std::function<void()>& aperta) {
    switch (queda) {
        case Queda::Nenhuma: aperta(); return;
        case Queda::Parado:
            rede.rede.para();
            aperta();
            if (!rede.volta(false)) ADD_FAILURE() << "the server did not come back";
            return;
        case Queda::Morto:
        case Queda::Mudo: {
            db::Connection outra;
            outra.open(rede.direto);
            GravacaoAberta t(outra);
            db::Query::execute(QString::fromUtf8(trava), {}, outra);
            {
                const ServidorSome some(rede.rede, queda == Queda::Mudo);
                aperta();
                if (!some.sumiu()) ADD_FAILURE() << "the save never waited for " << trava;
            }
            t.rollback();
            if (!rede.volta(queda == Queda::Mudo)) ADD_FAILURE() << "the server did not come back";
            return;
        }
    }
}

}  // namespace test
