// Database layer figures: connect + first query, and 20,000 parameterised inserts in one
// transaction against the same work done by isql from a script.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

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
        db::Connection::instance().close();
    }
    void recreate() {
        db::Connection::instance().open(params);
        db::Query::execute("delete from item");
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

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
        db::Transaction tr;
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
        tr.commit();
        state.PauseTiming();
        db::Connection::instance().close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Insert20000Parameterised)->Unit(benchmark::kMillisecond);

void BM_Insert20000Isql(benchmark::State& state) {
    Fixture& f = fixture();
    const QString script = f.dir.filePath("insert.sql");
    {
        QFile out(script);
        out.open(QIODevice::WriteOnly);
        out.write("set names utf8;\n");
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
        out.write("commit;\n");
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.recreate();
        db::Connection::instance().close();  // the embedded engine lets one process hold the file
        state.ResumeTiming();
        QProcess isql;
        isql.start("isql-fb", {"-q", "-user", "SYSDBA", "-i", script, f.params.database});
        isql.waitForFinished(-1);
        if (isql.exitCode() != 0) state.SkipWithError(isql.readAllStandardError().constData());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Insert20000Isql)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::Connection::instance().close();
    db::shutdownEngine();
    return 0;
}
