// A 10,000-row A4 list report (six columns, totals): prepare time, PDF export time and peak
// memory, against the floor of drawing the same strings straight onto a PDF with QPainter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "bench/ListaBench.h"
#include "platform/report/Engine.h"
#include "platform/report/Fonts.h"
#include "platform/report/ListFrame.h"
#include "platform/report/Output.h"

namespace {

using bench::listReport;

long peakKb() {
    return long(bench::statusMb("VmHWM:") * 1024);
}

void BM_Prepare(benchmark::State& state) {
    report::Report r = listReport();
    int pages = 0;
    for (auto _ : state) pages = report::prepare(r).pageCount();
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = peakKb() / 1024.0;
}

void BM_ExportPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const report::PreparedReport p = report::prepare(listReport());
    for (auto _ : state) report::exportPdf(p, dir.filePath("bench.pdf"));
    state.counters["pdf_KB"] = QFile(dir.filePath("bench.pdf")).size() / 1024.0;
    state.counters["peak_MB"] = peakKb() / 1024.0;
}

// The floor: the same text items drawn at their places without any engine or renderer work.
void BM_FloorPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const report::PreparedReport p = report::prepare(listReport());
    for (auto _ : state) {
        QPdfWriter w(dir.filePath("floor.pdf"));
        w.setResolution(600);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF());
        QPainter painter(&w);
        const double k = 600 / 25.4;
        QFont font = report::toQFont(p.fonts.front());
        painter.setFont(font);
        for (int i = 0; i < p.pageCount(); ++i) {
            if (i) w.newPage();
            for (const report::Item& it : p.pages[i].items)
                if (it.kind == report::Item::Text)
                    painter.drawText(QPointF(it.rect.left() * k, (it.rect.top() + 3) * k), it.text);
        }
    }
}

}  // namespace

BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
