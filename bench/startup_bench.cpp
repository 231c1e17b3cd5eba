// Start-up time: a fresh process launched on a single-workstation database, from the start of
// main() to the main window shown with its start-up sequence done (splash, connection, version
// check, settings, picture, timer). Each iteration is a new process, as a user's double-click is.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "core/schema/CriaBanco.h"
#include "core/startup/ProgramaPrincipal.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/uPrincipal.h"

namespace {

QString self;
QTemporaryDir* pasta = nullptr;

struct Visto : QObject {
    Visto(QObject* pai, std::function<void()> f) : QObject(pai), feito(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show && feito)
            QTimer::singleShot(0, this, std::exchange(feito, {}));
        return false;
    }
    std::function<void()> feito;
};

// The child: the program's own main routine, ended on the first turn of the event loop.
int umaPartida(int argc, char** argv) {
    QElapsedTimer t;
    t.start();
    qint64 ms = -1;
    const int rc = ExecutaPrograma(argc, argv, [&] {
        auto* w = new TfPrincipal;
        // The first turn of the event loop after the window is shown.
        auto* visto = new Visto(w, [&] {
            ms = t.nsecsElapsed();
            ui::requestTermination();  // no closing reminder
            QCoreApplication::quit();
        });
        w->installEventFilter(visto);
        return w;
    });
    printf("%lld\n", static_cast<long long>(ms));
    return rc;
}

void BM_StartUpToMainWindow(benchmark::State& state) {
    double processos = 0;
    for (auto _ : state) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANE_HOME"), pasta->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        QElapsedTimer wall;
        wall.start();
        p.start(self, {QStringLiteral("--uma-partida")});
        p.waitForFinished(60000);
        const double processo = wall.nsecsElapsed() / 1e9;
        const double janela =
            QString::fromLatin1(p.readAllStandardOutput()).trimmed().toLongLong() / 1e9;
        if (janela <= 0) state.SkipWithError("a partida falhou");
        state.SetIterationTime(janela);
        processos += processo * 1000;
    }
    // Launch to exit of the whole process, shutdown of the engine included.
    state.counters["processo_ms"] =
        benchmark::Counter(processos, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--uma-partida") == 0) return umaPartida(1, argv);
    QCoreApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    QTemporaryDir dir;
    pasta = &dir;
    QFile(dir.filePath(QStringLiteral("single"))).open(QIODevice::WriteOnly);
    schema::CriaBancoDados(dir.filePath(QStringLiteral("corvane.fdb")));
    db::shutdownEngine();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
