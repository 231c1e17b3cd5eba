/*
 * Times the printing of one large service order twice, first on A4 and exported to a PDF, then as
 * a 48-column text page turned into bytes. The rows go straight into the test database, and a
 * modal handler takes the finished report out of the preview dialog. Both runs share the same
 * order, so their times and statement counts can be compared.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/TextPage.h"
#include "reports/sales_stock/uRelatoriosOrdensServicos.h"
#include "tests/reports/BenchRelatorio.h"

// One service order of 500 lines (400 products, 100 services) to a PDF from A4 and to a
// 48-column text page; goals 1 s and 0.5 s, with the statements each takes.
TEST(ComprovanteOrdemServicoBench, FiveHundredLines) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_COMPROVANTE_OS");
    test::BenchRelatorio ambiente;
    db::Query::execute(QStringLiteral(
        "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (1, 1, 'CLIENTE DE TESTE')"));
    db::Query::execute(QStringLiteral(
        "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, data, situacao, id_cliente, "
        "valor_total, descontop, descontos) VALUES (1, 1, '2026-12-10', 'A', 1, 0, 0, 0)"));
    for (int i = 1; i <= 20; ++i) {
        db::Query::execute(QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, "
                                          "unidade) VALUES (:i, :c, :d, 'UN')"),
                           {{QStringLiteral("i"), i},
                            {QStringLiteral("c"), QString::number(i).rightJustified(15)},
                            {QStringLiteral("d"), QStringLiteral("PEÇA DE REPOSIÇÃO %1").arg(i)}});
        db::Query::execute(QStringLiteral("INSERT INTO servicos (id_servico, codigo, descricao, "
                                          "unidade) VALUES (:i, :i, :d, 'HR')"),
                           {{QStringLiteral("i"), i},
                            {QStringLiteral("d"), QStringLiteral("SERVIÇO TÉCNICO %1").arg(i)}});
    }
    for (int i = 1; i <= 500; ++i) {
        const bool produto = i <= 400;
        db::Query::execute(
            QStringLiteral("INSERT INTO %1s_ordens_servicos (id_%1_ordem_servicos, "
                           "id_ordem_servicos, id_%1, quantidade, valor_unitario) VALUES (:i, 1, "
                           ":p, 1.5, 12.34)")
                .arg(produto ? QStringLiteral("produto") : QStringLiteral("servico")),
            {{QStringLiteral("i"), i}, {QStringLiteral("p"), 1 + i % 20}});
    }
    QTemporaryDir pasta;
    auto mede = [&](const char* papel, auto&& saida) {
        report::PreparedReport r;
        ambiente.dialogos.onModal(
            [&](QDialog& d) { r = static_cast<report::PreviewDialog&>(d).report(); });
        // The statement counter is cumulative, so the run's own cost is the difference from this
        // starting value.
        const qint64 antes = db::Query::executed();
        QElapsedTimer t;
        t.start();
        RelatoriosOrdensServicos().GeraComprovanteOrdemServico(1, true, true, true, false,
                                                               QString::fromLatin1(papel));
        // The output step runs inside the timed span, so the limits cover building the report as
        // well as exporting it.
        saida(r);
        const qint64 ms = t.elapsed();
        // The handler holds a reference to the local r and must be gone before this lambda
        // returns.
        ambiente.dialogos.handlers.clear();
        std::printf("%s: %lld ms, %d pages, %lld statements\n", papel, ms, r.pageCount(),
                    db::Query::executed() - antes);
        return ms;
    };
    const qint64 pdf = mede("A4", [&](const report::PreparedReport& r) {
        report::exportPdf(r, pasta.filePath(QStringLiteral("os.pdf")));
    });
    const qint64 texto = mede("48", [&](const report::PreparedReport& r) {
        // A floor of 24,000 bytes, half of two full 48-column lines for each of the 500 rows,
        // shows that the page was not cut short.
        EXPECT_GT(report::textBytes(r).size(), 500 * 2 * 48 / 2);
    });
    // The peak belongs to the whole process, so it spans both runs.
    std::printf("memory peak %.0f MB\n", test::statusMb("VmHWM:"));
    EXPECT_LT(pdf, 1000);
    EXPECT_LT(texto, 500);
}
