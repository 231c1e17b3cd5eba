// A 10,000-row A4 list report (six columns, totals): prepare time, PDF export time and peak
// memory, against the floor of drawing the same strings straight onto a PDF with QPainter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "platform/report/Engine.h"
#include "platform/report/Fonts.h"
#include "platform/report/ListFrame.h"
#include "platform/report/Output.h"

namespace {

constexpr int Rows = 10000;

report::MemoryRowSource& rows() {
    static report::MemoryRowSource s = [] {
        report::MemoryRowSource r(
            {"LANCAMENTO", "DATA", "DOCUMENTO", "NOME", "HISTORICO", "VALOR"});
        for (int i = 0; i < Rows; ++i)
            r.append({i + 1, QDate(2024, 1, 1).addDays(i % 365), QString("NF-%1").arg(i * 7),
                      QString("Fornecedor número %1 Ltda").arg(i % 300),
                      QString("Pagamento da parcela %1 de mercadorias").arg(i % 12 + 1),
                      db::Currency::fromScaled(qint64(i) * 1234567 % 99999999)});
        return r;
    }();
    return s;
}

report::MemoryRowSource& header() {
    static report::MemoryRowSource s({"IMAGEM", "TEXTO1", "TEXTO2", "TEXTO3", "TEXTO4", "TEXTO5"});
    if (s.rowCount() == 0)
        s.append({QByteArray(), "Loja Modelo Ltda", "Rua das Acácias, 100", "", "", ""});
    return s;
}

report::Report listReport() {
    report::ListSpec spec;
    spec.dataset = "frxDBLista";
    spec.title = "Relatório de Contas a Pagar";
    spec.columns = {{"Lançamento", "LANCAMENTO", 20, Qt::AlignRight},
                    {"Data", "DATA", 20},
                    {"Documento", "DOCUMENTO", 20},
                    {"Fornecedor", "NOME", 50},
                    {"Histórico", "HISTORICO", 50},
                    {"Valor", "VALOR", 30, Qt::AlignRight, "%2.2m"}};
    spec.totals = {{"lbTotal", "Valor Total: [SUM(frxDBLista.\"VALOR\")]", "%2.2m"}};
    report::Layout l;
    l.name = "Bench";
    report::buildListFrame(l, spec);
    report::Report r(l);
    r.bind("frxDBLista", &rows());
    r.bind("frxDBDataset2", &header());
    r.setText("lbDatas", "Período: 01/01/2024 a 31/12/2024");
    return r;
}

long peakKb() {
    QFile f("/proc/self/status");
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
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
