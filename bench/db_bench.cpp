// Database layer figures: connect + first query, and 20,000 parameterised inserts in one
// transaction against the same work done by isql from a script. Over the loopback server
// (CORVANE_TEST_SERVER), a list of 20,000 rows and 2,000 one-row statements, with each call run
// in place and, as on the user's thread with the waiting installed, on the connection's own
// thread (/1).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <optional>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"

namespace {

constexpr int kRows = 20000;

struct Fixture {
    QTemporaryDir dir;
    db::ConnectionParams params;
    Fixture() {
        params.database = dir.filePath("bench.fdb");
        params.password = "masterkey";
        db::Connection::instance().createDatabase(params);
        db::Query::execute(
            "create table item (id integer not null primary key, descricao varchar(60), "
            "quantidade numeric(15,3), valor numeric(15,2), data date)");
        // Left closed so that the benchmarks start without a connection: one measures the
        // connecting itself, and isql needs the file free.
        db::Connection::instance().close();
    }
    // Opens the connection and leaves it open; the caller closes it. Emptying the table lets the
    // next pass insert ids 1 to 20000 again without breaking the primary key.
    void recreate() {
        db::Connection::instance().open(params);
        db::Query::execute("delete from item");
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Opening, one query and closing are all timed; the database itself was created beforehand by the
// fixture.
void BM_ConnectAndFirstQuery(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        db::Connection::instance().open(f.params);
        benchmark::DoNotOptimize(db::Query("select count(*) from item").scalar());
        db::Connection::instance().close();
    }
}
BENCHMARK(BM_ConnectAndFirstQuery)->Unit(benchmark::kMillisecond);

void BM_Insert20000Parameterised(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.recreate();
        state.ResumeTiming();
        // The whole batch shares one transaction, and its end falls inside the timed part, just as
        // the isql script's commit does.
        db::transact(db::Connection::instance(), [&] {
            // Created once outside the loop, so the 20,000 rows reuse one statement and only the
            // bound values change.
            db::Query ins(
                "insert into item (id, descricao, quantidade, valor, data) "
                "values (:id, :descricao, :quantidade, :valor, :data)");
            for (int i = 1; i <= kRows; ++i) {
                ins.bind("id", i)
                    .bind("descricao", QStringLiteral("Produto número %1").arg(i))
                    .bind("quantidade", db::Currency::fromScaled(i * 10))
                    .bind("valor", db::Currency::fromScaled(i * 100 + 99))
                    .bind("data", QDate(2026, 1, 1).addDays(i % 365))
                    .exec();
            }
        });
        // Closing is kept off the clock, and leaves recreate() to open a new connection on the
        // next pass.
        state.PauseTiming();
        db::Connection::instance().close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Insert20000Parameterised)->Unit(benchmark::kMillisecond);

void BM_Insert20000Isql(benchmark::State& state) {
    Fixture& f = fixture();
    // The script is written once, before the timed loop, so producing its text is not charged to
    // isql.
    const QString script = f.dir.filePath("insert.sql");
    {
        // The inner block ends the life of this QFile, which flushes and closes the script before
        // isql reads it.
        QFile out(script);
        out.open(QIODevice::WriteOnly);
        out.write("set names utf8;\n");
        // For i = 7 the line carries 7, 'Produto número 7', 0.007, 0.08 (799 / 10000 to two
        // places) and '2026-01-08'. Dividing by 10000 matches the scaled Currency values the
        // parameterised run binds, so a change to one formula must be made in the other.
        for (int i = 1; i <= kRows; ++i) {
            const QDate d = QDate(2026, 1, 1).addDays(i % 365);
            out.write(
                QStringLiteral("insert into item (id, descricao, quantidade, valor, data) values "
                               "(%1, 'Produto número %1', %2, %3, '%4');\n")
                    .arg(i)
                    .arg(i * 10 / 10000.0, 0, 'f', 3)
                    .arg((i * 100 + 99) / 10000.0, 0, 'f', 2)
                    .arg(d.toString("yyyy-MM-dd"))
                    .toUtf8());
        }
        // Ends the single transaction that holds all the inserts, which keeps the comparison with
        // the parameterised run fair.
        out.write("commit;\n");
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.recreate();
        db::Connection::instance().close();  // the embedded engine lets one process hold the file
        state.ResumeTiming();
        // The time measured includes starting the process, connecting and reading the script,
        // besides the inserts.
        QProcess isql;
        isql.start("isql-fb", {"-q", "-user", "SYSDBA", "-i", script, f.params.database});
        // -1 waits without a limit; QProcess would otherwise give up after 30 seconds and the exit
        // code would say nothing about the run.
        isql.waitForFinished(-1);
        if (isql.exitCode() != 0) state.SkipWithError(isql.readAllStandardError().constData());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Insert20000Isql)->Unit(benchmark::kMillisecond);

// The server's copy of the rows, made once.
const db::ConnectionParams* servidor() {
    // Serves both as the result and as the mark that the database was made: once filled, later
    // calls return at once. Being static, it keeps the returned pointer valid until the program
    // ends.
    static std::optional<db::ConnectionParams> p;
    static QTemporaryDir dir;
    if (p) return &*p;
    const QString host = qEnvironmentVariable("CORVANE_TEST_SERVER");
    // Null tells overTheServer to skip its benchmark, so the local ones still run when no server
    // is configured.
    if (host.isEmpty()) return nullptr;
    p.emplace();
    // The folder is created by this process but the path is opened by the server, so both must see
    // the same file system, as they do over loopback.
    p->database = host + QLatin1Char(':') + dir.filePath("servidor.fdb");
    p->password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
    db::Connection::instance().createDatabase(*p, false);
    db::Query::execute(
        "create table item (id integer not null primary key, descricao varchar(60), "
        "quantidade numeric(15,3), valor numeric(15,2), data date)");
    // Row i = 7 holds 'Produto número 7', 0.07, 7.99 and 2026-01-08. Ids run from 1 to 20000
    // without gaps, which the one-row statements rely on to find their rows.
    db::Query::execute(
        QStringLiteral(
            "execute block as declare i integer = 1; begin while (i <= %1) do begin insert into "
            "item "
            "values (:i, 'Produto número ' || :i, :i / 100.0, :i + 0.99, dateadd(mod(:i, 365) day "
            "to date '2026-01-01')); i = i + 1; end end")
            .arg(kRows));
    return &*p;
}

// Waits without showing anything: what matters is that the calls take the waiting's road.
struct SemJanela : db::Waiting {
    bool proceed(db::WaitKind, std::chrono::milliseconds) override { return true; }
    void done() override {}
};

// Runs one piece of work per pass on a connection opened beforehand, so connecting is not timed.
// The benchmark's argument selects the mode: 0 installs no waiting, 1 installs espera for the
// length of the loop.
template <class Work>
void overTheServer(benchmark::State& state, Work work) {
    const db::ConnectionParams* p = servidor();
    if (!p) {
        state.SkipWithError("CORVANE_TEST_SERVER not set");
        return;
    }
    db::Connection::instance().open(*p);
    SemJanela espera;
    db::setWaiting(state.range(0) ? &espera : nullptr);
    for (auto _ : state) work();
    // espera is a local, so it is uninstalled before it goes out of scope; otherwise the database
    // layer would keep a pointer to a dead object.
    db::setWaiting(nullptr);
    db::Connection::instance().close();
}

void BM_List20000RowsOverTheServer(benchmark::State& state) {
    overTheServer(state, [] {
        db::Query q("select id, descricao, quantidade, valor, data from item order by id");
        q.exec();
        // Adding up the id and the text length makes the loop use what it reads; the other three
        // columns are fetched but not converted through value().
        qint64 soma = 0;
        while (q.next()) soma += q.value(0).toInt() + q.value(1).toString().size();
        benchmark::DoNotOptimize(soma);
    });
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_List20000RowsOverTheServer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_2000OneRowStatementsOverTheServer(benchmark::State& state) {
    overTheServer(state, [] {
        db::Query q("select descricao from item where id = :id");
        // The ids asked for go from 7 to 14000 in steps of 7, inside the table's 1 to 20000, so
        // each statement returns exactly one row.
        for (int i = 1; i <= 2000; ++i) {
            q.bind("id", i * 7);
            benchmark::DoNotOptimize(q.scalar());
        }
    });
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_2000OneRowStatementsOverTheServer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The connection and the engine are shut down while the static temporary folders still exist,
    // since those are removed after main() returns.
    db::Connection::instance().close();
    db::shutdownEngine();
    return 0;
}
