#pragma once
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace test {

struct Filho {
    int etapas = 0;  // progress lines ("P ...") seen
    bool morto = false;
    int rc = -1;            // exit status; -1 when killed or crashed
    QStringList mensagens;  // its other lines
};

// Runs a crash child and kills it (SIGKILL) as soon as it reports its `etapa`-th progress line,
// wherever it then is; 0 lets it finish. A killed child cannot remove its temporary folders, so
// it is given one of the test's own, removed here.
inline Filho rodaFilho(const QString& programa, const QStringList& argumentos, int etapa = 0,
                       QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment()) {
    Filho r;
    const QTemporaryDir temporaria;
    ambiente.insert(QStringLiteral("TMPDIR"), temporaria.path());
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(programa, argumentos);
    if (!p.waitForStarted()) return r;
    const auto le = [&] {
        while (p.canReadLine()) {
            const QString linha = QString::fromUtf8(p.readLine()).trimmed();
            if (linha.startsWith(QLatin1String("P ")))
                ++r.etapas;
            else
                r.mensagens << linha;
            if (etapa > 0 && r.etapas >= etapa && !r.morto) {
                ::kill(pid_t(p.processId()), SIGKILL);
                r.morto = true;
            }
        }
    };
    while (!r.morto && p.state() == QProcess::Running) {
        p.waitForReadyRead(300000);
        le();
    }
    p.waitForFinished(300000);
    le();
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
