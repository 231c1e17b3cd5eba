// The 10,000-row A4 list report (six columns, totals) exported to xlsx (constant memory) and to
// HTML: export times, file sizes and peak memory.
//
// Times: bench_report_export_bench. Peak memory, one process per format so one export's peak
// does not hide the other's: bench_report_export_bench --peak=xlsx | --peak=html | --peak=none
// (prints the peak resident size after preparing and after exporting).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "bench/ListaBench.h"
#include "platform/report/Engine.h"
#include "platform/report/HtmlExport.h"
#include "platform/report/ListFrame.h"
#include "platform/report/XlsxExport.h"

namespace {

using bench::listReport;
using bench::statusMb;

// Starts the peak (VmHWM) again from what is resident now, so a peak of the preparation
// does not hide the export's.
void resetPeak() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

const report::PreparedReport& prepared() {
    static const report::PreparedReport p = report::prepare(listReport());
    return p;
}

void BM_ExportXlsx(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.xlsx");
    prepared();  // laid out once, outside the timing
    for (auto _ : state) report::exportXlsx(prepared(), path);
    state.counters["rows"] = double(prepared().rows.size());
    state.counters["file_KB"] = QFile(path).size() / 1024.0;
}

void BM_ExportHtml(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.html");
    prepared();
    for (auto _ : state) report::exportHtml(prepared(), path);
    state.counters["pages"] = prepared().pageCount();
    state.counters["file_KB"] = QFile(path).size() / 1024.0;
}

int peakRun(const char* format) {
    const report::PreparedReport& p = prepared();
    const double preparePeak = statusMb("VmHWM:");
    resetPeak();
    const double held = statusMb("VmRSS:");
    QTemporaryDir dir;
    QString path;
    if (!std::strcmp(format, "xlsx"))
        report::exportXlsx(p, path = dir.filePath("peak.xlsx"));
    else if (!std::strcmp(format, "html"))
        report::exportHtml(p, path = dir.filePath("peak.html"));
    const double peak = statusMb("VmHWM:");
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf(
        "%s: peak of the preparation %.1f MB; resident before exporting %.1f MB, peak "
        "while exporting %.1f MB (+%.1f MB); process maxrss %.1f MB; file %.0f KB\n",
        format, preparePeak, held, peak, peak - held, u.ru_maxrss / 1024.0,
        path.isEmpty() ? 0.0 : QFile(path).size() / 1024.0);
    return 0;
}

}  // namespace

BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (!std::strncmp(argv[i], "--peak=", 7)) return peakRun(argv[i] + 7);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
