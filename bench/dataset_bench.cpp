// A 100,000-row list: the raw fetch through db::Query, the same rows opened into a DataSet and
// shown in a grid, a sort by a text and by a numeric column, and a scroll to the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

namespace {

constexpr int kRows = 100000;
const char* kSelect = "select id_cliente, codigo, nome, cidade, limite, cadastro from clientes";

// The constructor leaves the connection open, and the benchmarks share it until main() closes it.
struct Fixture {
    QTemporaryDir dir;
    Fixture() {
        db::ConnectionParams p;
        p.database = dir.filePath("bench.fdb");
        p.password = "masterkey";
        db::Connection::instance().createDatabase(p);
        db::Query::execute(
            "create table clientes (id_cliente integer not null primary key, codigo integer, "
            "nome varchar(50), cidade varchar(30), limite numeric(15,2), cadastro date)");
        // The loop runs inside the engine, so filling the table takes one statement instead of
        // 100,000. Row i = 13 becomes 13, 14, 'CLIENTE 2944' (102947 mod 100003), 'CIDADE 13',
        // 4.03 and 2010-01-14. 7919 and 100003 share no factor, so the names all differ and come
        // out of id order, which gives the text sort real work.
        db::Query::execute(
            QStringLiteral(
                "execute block as declare i integer = 0; begin "
                "while (i < %1) do begin "
                "insert into clientes values (:i, :i + 1, 'CLIENTE ' || mod(:i * 7919, 100003), "
                "'CIDADE ' || mod(:i, 500), mod(:i * 31, 100000) / 100.0, "
                "dateadd(mod(:i, 3000) day to date '2010-01-01')); i = i + 1; end end")
                .arg(kRows));
    }
};

// Built by the first benchmark that asks for it. The benchmarks call it ahead of their timed loop,
// so creating the database stays out of their figures.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_RawFetch(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        db::Query q(kSelect);
        q.exec();
        int n = 0;
        while (q.next()) {
            // Reads all the columns, not just the rows, so the cost of turning fields into values
            // is counted; DoNotOptimize keeps the compiler from dropping the unused results.
            for (int c = 0; c < q.columnCount(); ++c) benchmark::DoNotOptimize(q.value(c));
            ++n;
        }
        // A fetch that stopped early would look fast, so a wrong count is reported as an error
        // instead of a time.
        if (n != kRows) state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_RawFetch)->Unit(benchmark::kMillisecond);

// A list form's dataset lives as long as the form; each filter re-opens it.
void BM_ReopenDataSet(benchmark::State& state) {
    fixture();
    db::DataSet ds;
    ds.setCommandText(kSelect);
    for (auto _ : state) {
        ds.close();
        ds.open();
        benchmark::DoNotOptimize(ds.recordCount());
    }
}
BENCHMARK(BM_ReopenDataSet)->Unit(benchmark::kMillisecond);

// A dataset created, filled and freed each time: pays for fresh memory.
void BM_OpenFreshDataSet(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        db::DataSet ds;
        ds.setCommandText(kSelect);
        ds.open();
        benchmark::DoNotOptimize(ds.recordCount());
    }
}
BENCHMARK(BM_OpenFreshDataSet)->Unit(benchmark::kMillisecond);

void BM_OpenAndShowInGrid(benchmark::State& state) {
    fixture();
    db::DataSet ds;
    ds.setCommandText(kSelect);
    ui::DbGrid grid;
    grid.setDataSet(&ds);
    grid.resize(900, 600);
    grid.show();
    for (auto _ : state) {
        ds.close();
        ds.open();
        // No event loop runs here, so the repaint queued by the re-opened dataset is handled, and
        // timed, by this call.
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.model()->rowCount());
    }
}
BENCHMARK(BM_OpenAndShowInGrid)->Unit(benchmark::kMillisecond);

void sortBench(benchmark::State& state, const char* field) {
    fixture();
    db::DataSet ds;
    ds.setCommandText(kSelect);
    ds.open();
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the rows back in their default order off the clock. Otherwise the passes after the
        // first would sort rows already in order.
        ds.setIndex(db::DataSet::DefaultOrder);
        state.ResumeTiming();
        ds.sortBy(field);
    }
}
void BM_SortByText(benchmark::State& state) {
    sortBench(state, "NOME");
}
void BM_SortByNumeric(benchmark::State& state) {
    sortBench(state, "LIMITE");
}
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByNumeric)->Unit(benchmark::kMillisecond);

void BM_GridTitleClickSort(benchmark::State& state) {
    fixture();
    db::DataSet ds;
    ds.setCommandText(kSelect);
    ds.open();
    ui::DbGrid grid;
    grid.setDataSet(&ds);
    grid.resize(900, 600);
    grid.show();
    QApplication::processEvents();
    const int column = grid.columnOf("NOME");
    for (auto _ : state) {
        // Unlike sortBench, the order is not reset between passes: the grid is asked for the
        // direction the next sort should take, and the time includes the redraw.
        grid.sortByColumn(column, grid.nextDescending(column));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GridTitleClickSort)->Unit(benchmark::kMillisecond);

void BM_GridScrollToEnd(benchmark::State& state) {
    fixture();
    db::DataSet ds;
    ds.setCommandText(kSelect);
    ds.open();
    ui::DbGrid grid;
    grid.setDataSet(&ds);
    grid.resize(900, 600);
    grid.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // One pass is two moves, to the end and back, so the figure covers both redraws and the
        // next pass starts again from the first row.
        ds.last();
        QApplication::processEvents();
        ds.first();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GridScrollToEnd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set is kept, so the grids can also be measured on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Done before main() returns because the fixture is a static: its temporary folder is removed
    // afterwards, when the engine no longer holds the database file.
    db::Connection::instance().close();
    db::shutdownEngine();
    return 0;
}
