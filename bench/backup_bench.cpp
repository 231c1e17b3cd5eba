// Network-mode backup and restore of a ~100 MB database owned by the loopback server, side by
// side with the engine's own gbak on the same file: gbak -b writing the backup on this
// workstation, and gbak -c building a new database from it.
//
// Needs the loopback server: eval "$(scripts/fbserver.sh start DIR)" first (as the network tests).
// BACKUP_BENCH_MB sets the database's size (100 by default); BACKUP_BENCH_DIR keeps the database
// in that folder between runs (it is built only once).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "core/startup/DataModuleConexao.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/Backup.h"

namespace {

struct Banco {
    QTemporaryDir temporaria;
    QDir dir;
    db::ConnectionParams p;
    QString servidor, local;
    bool pronto = false;

    Banco() {
        servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");
        if (servidor.isEmpty()) return;
        const QString guardada = qEnvironmentVariable("BACKUP_BENCH_DIR");
        dir = QDir(guardada.isEmpty() ? temporaria.path() : guardada);
        dir.mkpath(QStringLiteral("."));
        local = dir.filePath(QStringLiteral("corvane.fdb"));
        p.database = servidor + QLatin1Char(':') + local;
        p.password = TdmConexao::SenhaAdministrador();
        if (QFileInfo::exists(local)) {
            pronto = true;
            return;
        }
        db::Connection& c = db::Connection::instance();
        c.createDatabase(p, false);
        db::Query::execute(QStringLiteral("CREATE TABLE versao (versao VARCHAR(30))"));
        db::Query::execute(QStringLiteral("INSERT INTO versao VALUES ('1')"));
        db::Query::execute(QStringLiteral(
            "CREATE TABLE movimento (id INTEGER NOT NULL PRIMARY KEY, descricao VARCHAR(120), "
            "valor NUMERIC(15,2), data DATE, codigo CHAR(36))"));
        // Distinct text in every row: the engine's record compression would shrink a filler.
        const qint64 alvo = qEnvironmentVariableIntValue("BACKUP_BENCH_MB") > 0
                                ? qEnvironmentVariableIntValue("BACKUP_BENCH_MB")
                                : 100;
        int inicio = 0;
        while (QFileInfo(local).size() < alvo << 20) {
            db::Query::execute(
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE inicio INTEGER = %1; BEGIN "
                    "WHILE (i < 50000) DO BEGIN "
                    "INSERT INTO movimento VALUES (:inicio + :i, "
                    "UUID_TO_CHAR(GEN_UUID()) || ' ' || UUID_TO_CHAR(GEN_UUID()) || ' ' || "
                    "UUID_TO_CHAR(GEN_UUID()), MOD(:inicio + :i, 99991) / 7.0, "
                    "DATEADD(MOD(:i, 3650) DAY TO DATE '2015-01-01'), "
                    "UUID_TO_CHAR(GEN_UUID())); i = i + 1; END END")
                    .arg(inicio));
            inicio += 50000;
        }
        c.close();
        pronto = true;
    }
};

Banco& banco() {
    static Banco b;
    return b;
}

bool semServidor(benchmark::State& state) {
    if (banco().pronto) return false;
    state.SkipWithError("CORVANE_TEST_SERVER não definido: inicie scripts/fbserver.sh");
    return true;
}

void gbak(const QStringList& args) {
    QProcess g;
    g.setProcessChannelMode(QProcess::ForwardedChannels);
    g.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-user"), banco().p.user,
                                                QStringLiteral("-password"), banco().p.password} +
                                        args);
    g.waitForFinished(-1);
    if (g.exitCode() != 0) qFatal("gbak falhou");
}

// The backup through the program: the server streams it to this workstation.
void BM_BackupRede(benchmark::State& state) {
    if (semServidor(state)) return;
    QTemporaryDir estacao;
    const QString gbk = estacao.filePath(QStringLiteral("rede.gbk"));
    int avisos = 0;
    for (auto _ : state) backup::FazBackup(banco().p, gbk, [&](const QString&) { ++avisos; });
    state.counters["gbk_MB"] = QFileInfo(gbk).size() / 1048576.0;
    state.counters["fdb_MB"] = QFileInfo(banco().local).size() / 1048576.0;
    state.counters["avisos"] = double(avisos) / double(state.iterations());
}

// The floor: gbak on this workstation reading the same database from the server.
void BM_GbakRede(benchmark::State& state) {
    if (semServidor(state)) return;
    QTemporaryDir estacao;
    const QString gbk = estacao.filePath(QStringLiteral("gbak.gbk"));
    for (auto _ : state) gbak({QStringLiteral("-b"), banco().p.database, gbk});
    state.counters["gbk_MB"] = QFileInfo(gbk).size() / 1048576.0;
}

// The engine's own tool through the same channel: gbak -se streaming the backup to stdout.
void BM_GbakServicoRede(benchmark::State& state) {
    if (semServidor(state)) return;
    QTemporaryDir estacao;
    const QString gbk = estacao.filePath(QStringLiteral("gbak-se.gbk"));
    for (auto _ : state) {
        QProcess g;
        g.setStandardOutputFile(gbk);
        g.start(QStringLiteral("gbak"),
                {QStringLiteral("-b"), QStringLiteral("-user"), banco().p.user,
                 QStringLiteral("-password"), banco().p.password, QStringLiteral("-se"),
                 banco().servidor + QStringLiteral(":service_mgr"), banco().local,
                 QStringLiteral("stdout")});
        g.waitForFinished(-1);
        if (g.exitCode() != 0) qFatal("gbak falhou");
    }
    state.counters["gbk_MB"] = QFileInfo(gbk).size() / 1048576.0;
}

// A backup file of the database, made once by gbak, beside the database (the server's path).
QString arquivoBackup() {
    static const QString gbk = [] {
        const QString f = banco().dir.filePath(QStringLiteral("fonte.gbk"));
        gbak({QStringLiteral("-b"), banco().p.database, f});
        return f;
    }();
    return gbk;
}

// The restore through the program: a new file on the server, checked, then swapped in.
void BM_RestauraRede(benchmark::State& state) {
    if (semServidor(state)) return;
    const QString gbk = arquivoBackup();
    int avisos = 0;
    for (auto _ : state) {
        const QString anterior =
            backup::Restaura(banco().p, gbk, [&](const QString&) { ++avisos; });
        state.PauseTiming();
        db::Connection::instance().close();
        QFile::remove(anterior);
        state.ResumeTiming();
    }
    state.counters["avisos"] = double(avisos) / double(state.iterations());
}

// The floor: gbak -c on this workstation building a new database on the server from the file.
void BM_GbakRestauraRede(benchmark::State& state) {
    if (semServidor(state)) return;
    const QString gbk = arquivoBackup();
    const QString novo = banco().dir.filePath(QStringLiteral("gbak-restaurado.fdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(novo);
        state.ResumeTiming();
        gbak({QStringLiteral("-c"), gbk, banco().servidor + QLatin1Char(':') + novo});
    }
    QFile::remove(novo);
}

// The engine's tool restoring on the server through the service manager.
void BM_GbakServicoRestauraRede(benchmark::State& state) {
    if (semServidor(state)) return;
    const QString gbk = arquivoBackup();
    const QString novo = banco().dir.filePath(QStringLiteral("gbak-se-restaurado.fdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(novo);
        state.ResumeTiming();
        gbak({QStringLiteral("-c"), QStringLiteral("-se"),
              banco().servidor + QStringLiteral(":service_mgr"), gbk, novo});
    }
    QFile::remove(novo);
}

}  // namespace

BENCHMARK(BM_BackupRede)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GbakRede)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GbakServicoRede)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RestauraRede)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GbakRestauraRede)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GbakServicoRestauraRede)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    banco();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
