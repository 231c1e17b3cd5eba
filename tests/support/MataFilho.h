#pragma once
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>

#include "platform/db/Connection.h"
#include "tests/support/Vigia.h"

namespace test {

struct Filho {
    int etapas = 0;  // progress lines ("P ...") seen
    bool morto = false;
    int rc = -1;            // exit status; -1 when killed or crashed
    QStringList mensagens;  // its other lines
};

// Runs a crash child and kills it (SIGKILL) as soon as it reports its `etapa`-th progress line,
// wherever it then is; 0 lets it finish. A child that runs past `limite` is killed and fails the
// test: a hang, for what takes seconds here may take a minute or more on a busy machine. A killed
// child cannot remove what it made, so it is given a temporary folder of the test's own, removed
// here, and in it the engine's lock folder (FIREBIRD_LOCK): the shared-memory mutexes a killed
// child may hold die with that folder and never stop the parent or a later run. The child and the
// parent never have one database open at once: the parent closes its connection first (checked
// here) and waits for the child to end, and the engine opens a database file for one process alone,
// so two lock folders never guard the same file.
inline Filho rodaFilho(const QString& programa, const QStringList& argumentos, int etapa = 0,
                       QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment(),
                       std::chrono::seconds limite = std::chrono::minutes(4)) {
    Filho r;
    if (db::Connection::instance().isOpen()) {
        ADD_FAILURE() << "a conexão do teste está aberta ao rodar o filho";
        return r;
    }
    const QTemporaryDir temporaria;
    const QString travas = temporaria.path() + QStringLiteral("/fblock");
    QDir().mkpath(travas);
    ambiente.insert(QStringLiteral("TMPDIR"), temporaria.path());
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas);
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(programa, argumentos);
    if (!p.waitForStarted()) return r;
    const pid_t pid = pid_t(p.processId());
    RegistraFilho(pid);
    const auto mata = [&] {
        ::kill(pid, SIGKILL);
        r.morto = true;
    };
    const auto le = [&] {
        while (p.canReadLine()) {
            const QString linha = QString::fromUtf8(p.readLine()).trimmed();
            if (linha.startsWith(QLatin1String("P ")))
                ++r.etapas;
            else
                r.mensagens << linha;
            if (etapa > 0 && r.etapas >= etapa && !r.morto) mata();
        }
    };
    const QDeadlineTimer prazo(limite);
    bool esgotou = false;
    while (!r.morto && p.state() == QProcess::Running) {
        if (prazo.hasExpired()) {
            esgotou = true;
            mata();
            break;
        }
        p.waitForReadyRead(int(std::min<qint64>(prazo.remainingTime(), 1000)));
        le();
    }
    p.waitForFinished(10000);
    EsqueceFilho(pid);
    le();
    if (esgotou) {
        ADD_FAILURE() << "o filho " << qPrintable(argumentos.join(u' ')) << " passou de "
                      << limite.count() << " s e foi morto (etapas vistas: " << r.etapas << ")";
        r.morto = false;
        return r;
    }
    if (!r.morto && p.exitStatus() == QProcess::NormalExit) r.rc = p.exitCode();
    return r;
}

#ifdef CORVANE_FILHO
// The program's crash child; true when it was killed.
inline bool mataFilho(const QStringList& argumentos, int etapa) {
    return rodaFilho(QStringLiteral(CORVANE_FILHO), argumentos, etapa).morto;
}
#endif

}  // namespace test
