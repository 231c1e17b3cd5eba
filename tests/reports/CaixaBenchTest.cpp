/*
 * Times the cash book report on a bulk-filled table and prints one line of figures. The rows go in
 * first; then the period dialog opens modally and a handler inside it fills in the dates and
 * presses Confirmar five times, each press opening a preview whose own handler stops the clocks.
 * The last previewed report is kept and exported to PDF three times once the dialog has closed.
 * Memory is read from the process status around the five presses.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "reports/finance/uRelatoriosCaixa.h"
#include "reports/road/Chaves.h"
#include "reports/sales_stock/uDatas.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/support/Gravacao.h"

namespace {

// Takes a copy, so the caller's list keeps its order. The list must not be empty; five values give
// index 2, the true middle, and an even count would give the upper of the two middle ones.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU time of this thread (ms): on a busy machine the wall time also counts the waits for a core.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Linux takes a 5 written here as the order to reset the peak resident size (VmHWM) to the current
// one. If the file can't be opened nothing changes, and the peak still includes what ran earlier.
void zeraPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace

// The cash book of 10,000 entries in a year (500 more before it), with the balance carried from
// before: from the period dialog's Confirmar to the preview, the PDF export of that report, and the
// memory the run takes. A timing, not a test: CORVANE_BENCH_CAIXA=1 ./test.sh -R CaixaBench
TEST(CaixaBench, TenThousandEntries) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_CAIXA");
    test::BenchRelatorio ambiente;
    RegistraRelatoriosCaixa();
    test::Grava([&] {
        db::Query::execute(QStringLiteral(
            "INSERT INTO cabecalho_relatorios (textoimagem, texto1, texto2) VALUES ('T', "
            "'LOJA DO JOSÉ', 'Rua das Flores, 10')"));
        db::Query q(QStringLiteral(
            "INSERT INTO caixa (id_caixa, data, descricao, valor, dc, documento, modulo) VALUES "
            "(:id, :d, :desc, :v, :dc, :doc, 'CAIXA')"));
        // i % 61 spans 1 November to 31 December 2025 and i % 365 the whole of 2026, so the first
        // 500 entries stay before the period and the others inside it.
        for (int i = 1; i <= 10500; ++i) {
            q.bind(QStringLiteral("id"), i);
            // 500 entries before the period, 10,000 in it.
            q.bind(QStringLiteral("d"), i <= 500 ? QDate(2025, 11, 1).addDays(i % 61)
                                                 : QDate(2026, 1, 1).addDays(i % 365));
            q.bind(QStringLiteral("desc"), QStringLiteral("LANÇAMENTO DE CAIXA NÚMERO %1").arg(i));
            // Widened to 64 bits before multiplying: from i = 1740 on the product passes the
            // 32-bit limit.
            q.bind(QStringLiteral("v"), db::Currency::fromScaled(qint64(i) * 1234567 % 99999999));
            q.bind(QStringLiteral("dc"), i % 3 ? QStringLiteral("C") : QStringLiteral("D"));
            q.bind(QStringLiteral("doc"), QStringLiteral("NF %1").arg(i * 7));
            q.exec();
        }
    });
    const int antes =
        int(db::Query(QStringLiteral("SELECT COUNT(*) FROM caixa WHERE data < '2026-01-01'"))
                .scalar()
                .toInt());

    TfDatas dialogo;
    dialogo.Modulo = QStringLiteral("CaixaIComSaldo");
    std::vector<double> previas, pdfs, cpuPrevias, cpuPdfs;
    report::PreparedReport ultimo;
    double picoAntes = 0, pico = 0, residente = 0;
    ambiente.dialogos.onModal([&](QDialog&) {
        dialogo.edDataInicial->setText(QStringLiteral("01/01/2026"));
        dialogo.edDataFinal->setText(QStringLiteral("31/12/2026"));
        residente = test::statusMb("VmRSS:");
        picoAntes = test::statusMb("VmHWM:");
        // Reset only after the old peak was read and the rows were in, so that the peak read after
        // the loop belongs to the five rounds.
        zeraPico();
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            double cpu = 0;
            // Registered before the clocks start, so that this isn't timed; t and cpu are captured
            // by reference and hold the values set just before the click.
            ambiente.dialogos.onModal([&](QDialog& d) {
                previas.push_back(t.nsecsElapsed() / 1e6);
                cpuPrevias.push_back(cpuMs() - cpu);
                ultimo = static_cast<report::PreviewDialog&>(d).report();
            });
            t.start();
            cpu = cpuMs();
            dialogo.btnConfirmar->click();
        }
        pico = test::statusMb("VmHWM:");
        dialogo.close();
    });
    dialogo.showModal();
    // A round that ended in a message instead of a preview leaves the list short; the last
    // dialog's text then tells why.
    ASSERT_EQ(previas.size(), 5u) << ambiente.dialogos.lastText().toStdString();

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("caixa.pdf"));
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuMs();
        report::exportPdf(ultimo, pdf);
        pdfs.push_back(t.nsecsElapsed() / 1e6);
        cpuPdfs.push_back(cpuMs() - cpu);
    }
    std::printf(
        "cash book, %d entries in the period (%d before it): Confirmar to preview %.0f ms "
        "(CPU %.0f ms; median of 5), %d pages; PDF %.0f ms (CPU %.0f ms; median of 3), %.0f KB; "
        "resident before %.1f MB, peak while running %.1f MB (+%.1f MB; peak before %.1f MB)\n",
        10500 - antes, antes, mediana(previas), mediana(cpuPrevias), ultimo.pageCount(),
        mediana(pdfs), mediana(cpuPdfs), QFile(pdf).size() / 1024.0, residente, pico,
        pico - residente, picoAntes);
}
