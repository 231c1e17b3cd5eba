#pragma once
// A Firebird server of the test's own, started by scripts/fbserver.sh (the including test target
// defines CORVANE_FBSERVER as its path).
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/Vigia.h"

namespace test {

// A loopback server of the test's own on a free port, so stopping it touches no one else's.
class ServidorProprio {
public:
    // The script picks the port below the system's range for outgoing connections, so no
    // client's link takes it between the pick and the server's start, and tries another when a
    // server of another test got it first.
    bool inicia() {
        porta = 0;
        return sobe();
    }
    // Killed (SIGKILL, stopped or not) and started again on the same port and folder, as a
    // server the shop restarts.
    bool reinicia() {
        mata();
        return sobe();
    }
    void mata() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        // Gone once its port no longer answers; its process may be nobody's child to collect.
        for (int i = 0; i < 300 && ::kill(pid, 0) == 0; ++i) {
            QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
            if (estado.open(QIODevice::ReadOnly) && estado.readAll().contains(") Z ")) break;
            ::usleep(20000);
        }
        EsqueceFilho(pid);
        pid = 0;
    }
    // The same database reached through a forwarder (a tunnel, a VPN's port forward): it
    // accepts every connection itself, for a hung server too.
    db::ConnectionParams encaminhado(const RelayTcp& relay) const {
        db::ConnectionParams p = params;
        p.database = QStringLiteral("127.0.0.1/%1:%2")
                         .arg(relay.porta())
                         .arg(pasta.filePath(QStringLiteral("corvane.fdb")));
        return p;
    }
    // Whether the server holds one of `arquivos` open, deleted or not: work it goes on with
    // (a service whose client gave up) reads or writes its files until it ends.
    bool temAberto(const QStringList& arquivos) const {
        if (pid <= 0) return false;
        const QString pastaFd = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString& fd :
             QDir(pastaFd).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char alvo[4096];
            const ssize_t n = ::readlink(QFile::encodeName(pastaFd + u'/' + fd).constData(), alvo,
                                         sizeof alvo - 1);
            if (n <= 0) continue;
            QString caminho = QFile::decodeName(QByteArray(alvo, n));
            caminho.remove(QRegularExpression(QStringLiteral(" \\(deleted\\)$")));
            if (arquivos.contains(caminho)) return true;
        }
        return false;
    }
    ~ServidorProprio() {
        if (pid > 0) ::kill(pid, SIGCONT);
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(CORVANE_FBSERVER), QStringLiteral("stop"), pasta.path()});
        if (pid > 0) EsqueceFilho(pid);
    }
    QTemporaryDir pasta;
    int porta = 0;
    pid_t pid = 0;
    db::ConnectionParams params;

private:
    bool sobe() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (porta > 0) env.insert(QStringLiteral("FBSERVER_PORT"), QString::number(porta));
        // Written again only by a server the script started: one of another test that took the
        // port meanwhile is never taken for this one.
        QFile::remove(pasta.filePath(QStringLiteral("server.pid")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"),
                {QStringLiteral(CORVANE_FBSERVER), QStringLiteral("start"), pasta.path()});
        // Its start waits for the first login, which a busy machine may take a minute or two to
        // serve.
        if (!p.waitForFinished(180000) || p.exitCode() != 0) return false;
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        const auto senha =
            QRegularExpression(QStringLiteral("CORVANE_DB_PASSWORD=(\\S*)")).match(saida);
        const auto servidor =
            QRegularExpression(QStringLiteral("CORVANE_TEST_SERVER=\\S*/(\\d+)")).match(saida);
        QFile arquivoPid(pasta.filePath(QStringLiteral("server.pid")));
        if (!senha.hasMatch() || !servidor.hasMatch() || !arquivoPid.open(QIODevice::ReadOnly))
            return false;
        porta = servidor.captured(1).toInt();
        pid = arquivoPid.readAll().trimmed().toInt();
        params.password = senha.captured(1);
        params.database = QStringLiteral("127.0.0.1/%1:%2")
                              .arg(porta)
                              .arg(pasta.filePath(QStringLiteral("corvane.fdb")));
        // A test past its time limit ends without its destructors: the vigil kills the server,
        // stopped or not, so it never holds its port for good.
        if (pid > 0) RegistraFilho(pid);
        return pid > 0;
    }
};

}  // namespace test
