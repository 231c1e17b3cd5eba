#pragma once
#include <signal.h>

#include <QProcess>
#include <QStringList>

#ifdef CORVANE_FILHO
namespace test {

// Runs the crash child with `argumentos` and kills it (SIGKILL) at its `etapa`-th "P" line;
// 0 lets it finish. True when it was killed.
inline bool mataFilho(const QStringList& argumentos, int etapa) {
    QProcess p;
    p.start(QStringLiteral(CORVANE_FILHO), argumentos);
    if (!p.waitForStarted()) return false;
    int vistas = 0;
    bool morto = false;
    while (!morto && p.state() == QProcess::Running) {
        p.waitForReadyRead(30000);
        while (p.canReadLine())
            if (p.readLine().startsWith("P ") && ++vistas >= etapa && etapa > 0 && !morto) {
                ::kill(pid_t(p.processId()), SIGKILL);
                morto = true;
            }
    }
    p.waitForFinished(30000);
    return morto;
}
}  // namespace test
#endif
