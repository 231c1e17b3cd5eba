// Start-up time: a fresh process launched on a single-workstation database, from the start of
// main() to the main window shown with its start-up sequence done (splash, connection, version
// check, settings, picture, timer). Each iteration is a new process, as a user's double-click is.
// partida_ms counts from the launch (loading the libraries included) to the main window shown;
// processo_ms to the process's end. The floors, in the same run: an empty Qt main window, and
// the same window after attaching the database with the embedded engine.
//
// Where the time goes: QT_LOGGING_RULES="corvane.partida.debug=true" on the program.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <ctime>

#include "core/schema/CriaBanco.h"
#include "core/startup/ProgramaPrincipal.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "shell/uPrincipal.h"

namespace {

QString self;
QTemporaryDir* pasta = nullptr;

qint64 agoraNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);  // one clock for every process of the machine
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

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
    qint64 ms = -1, fim = 0;
    const int rc = ExecutaPrograma(argc, argv, [&] {
        auto* w = new TfPrincipal;
        // The first turn of the event loop after the window is shown.
        auto* visto = new Visto(w, [&] {
            ms = t.nsecsElapsed();
            fim = agoraNs();
            ui::requestTermination();  // no closing reminder
            QCoreApplication::quit();
        });
        w->installEventFilter(visto);
        return w;
    });
    printf("%lld %lld\n", static_cast<long long>(ms), static_cast<long long>(fim));
    return rc;
}

// The floors: a bare Qt main window, with or without the embedded engine's attach before it.
int piso(int argc, char** argv, bool comBanco) {
    QElapsedTimer t;
    t.start();
    qint64 ms = -1, fim = 0;
    QApplication app(argc, argv);
    if (comBanco) {
        db::ConnectionParams p;
        p.database = qEnvironmentVariable("CORVANE_HOME") + QStringLiteral("/corvane.fdb");
        p.password = QStringLiteral("x");  // the embedded engine does not check it
        db::Connection::instance().open(p);
    }
    QMainWindow w;
    w.installEventFilter(new Visto(&w, [&] {
        ms = t.nsecsElapsed();
        fim = agoraNs();
        QCoreApplication::quit();
    }));
    w.show();
    app.exec();
    db::Connection::instance().close();
    db::shutdownEngine();
    printf("%lld %lld\n", static_cast<long long>(ms), static_cast<long long>(fim));
    return 0;
}

// One launch of this program with `modo`; the child prints its main-to-window time and the
// moment its window was up.
void partidas(benchmark::State& state, const char* modo) {
    double processos = 0, partidas = 0;
    for (auto _ : state) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANE_HOME"), pasta->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        QElapsedTimer wall;
        const qint64 lancamento = agoraNs();
        wall.start();
        p.start(self, {QString::fromLatin1(modo)});
        p.waitForFinished(60000);
        const double processo = wall.nsecsElapsed() / 1e9;
        const QStringList saida =
            QString::fromLatin1(p.readAllStandardOutput()).simplified().split(u' ');
        const double janela = saida.value(0).toLongLong() / 1e9;
        if (janela <= 0 || saida.size() < 2) state.SkipWithError("a partida falhou");
        state.SetIterationTime(janela);
        processos += processo * 1000;
        partidas += (saida.value(1).toLongLong() - lancamento) / 1e6;
    }
    // From the launch, the loading of the libraries included, to the window shown.
    state.counters["partida_ms"] = benchmark::Counter(partidas, benchmark::Counter::kAvgIterations);
    // Launch to exit of the whole process, shutdown of the engine included.
    state.counters["processo_ms"] =
        benchmark::Counter(processos, benchmark::Counter::kAvgIterations);
}

void BM_StartUpToMainWindow(benchmark::State& state) {
    partidas(state, "--uma-partida");
}
void BM_FloorQtWindow(benchmark::State& state) {
    partidas(state, "--piso");
}
void BM_FloorQtWindowAndAttach(benchmark::State& state) {
    partidas(state, "--piso-banco");
}
BENCHMARK(BM_StartUpToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FloorQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FloorQtWindowAndAttach)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--uma-partida") == 0) return umaPartida(1, argv);
    if (argc > 1 && std::strcmp(argv[1], "--piso") == 0) return piso(1, argv, false);
    if (argc > 1 && std::strcmp(argv[1], "--piso-banco") == 0) return piso(1, argv, true);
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
