/*
 * Times the quote and consigned-products reports on large data and prints the figures without
 * holding them to limits. One test fills the database with products, one quote and 2,000
 * consignments, prints the quote once per paper size and then runs the summary once by its key.
 * Time, pages and statements are measured around each run. The only checks are that each run gives
 * a preview, so a run that printed nothing is not reported as a time.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <QElapsedTimer>
#include <cstdio>

#include "platform/db/Transaction.h"
#include "reports/road/Relatorio.h"
#include "reports/sales_stock/uRelatoriosOrcamentosVendas.h"
#include "reports/sales_stock/uRelatoriosVendasConsignadas.h"
#include "tests/reports/Previa.h"
#include "tests/reports/Recibos.h"
#include "tests/support/Gravacao.h"
#include "tests/support/Memoria.h"

namespace {

class OrcamentosConsignadasBench : public test::RecibosTeste {};

}  // namespace

// A quote of 500 lines in each of the five sizes, and the consigned-products summary over
// 10,000 lines of 2,000 open consignments, from the call to the preview, with the statements run
// and the memory taken. A timing, not a test:
// CORVANE_BENCH_ORCAMENTOS=1 ctest -R OrcamentosConsignadasBench
TEST_F(OrcamentosConsignadasBench, FiveHundredLineQuoteAndTenThousandConsignedLines) {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_ORCAMENTOS"))
        GTEST_SKIP() << "set CORVANE_BENCH_ORCAMENTOS=1 to run";
    // 64 << 20 is 67,108,864 bytes. Free memory at the top of the heap goes back to the system
    // only past that size, so less trimming disturbs the timings.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    relatorio::LimpaRotinas();
    // Only the summary is started by its key; the quote is printed through a direct call and uses
    // no registered routine.
    RegistraRelatoriosVendasConsignadas();
    test::Grava([&] {
        db::Query p(
            QStringLiteral("INSERT INTO produtos (id_produto, codigo, descricao, unidade) VALUES "
                           "(:id, :c, :d, 'UN')"));
        for (int i = 10; i < 310; ++i) {
            p.bind(QStringLiteral("id"), i);
            p.bind(QStringLiteral("c"), QString::number(i).rightJustified(15));
            p.bind(QStringLiteral("d"), QStringLiteral("PRODUTO DE TESTE NÚMERO %1").arg(i));
            p.exec();
        }
        exec(
            "INSERT INTO orcamentos_vendas (id_orcamento_venda, codigo, data, validade, "
            "situacao, descrp, desconto, id_cliente, id_vendedor) VALUES (1, 1, '2026-12-10', "
            "'2026-12-20', 'A', 'P', 5, 7, 3)");
        db::Query l(QStringLiteral(
            "INSERT INTO produtos_orcamentos_vendas (id_produto_orcamento_venda, "
            "id_orcamento_venda, id_produto, quantidade, valor) VALUES (:i, 1, :p, :q, :v)"));
        for (int i = 1; i <= 500; ++i) {
            l.bind(QStringLiteral("i"), i);
            l.bind(QStringLiteral("p"), 10 + i % 300);
            l.bind(QStringLiteral("q"), db::Currency::fromScaled(10000 * (1 + i % 3)));
            l.bind(QStringLiteral("v"), db::Currency::fromScaled(123456 + 100 * i));
            l.exec();
        }
        db::Query c(QStringLiteral(
            "INSERT INTO vendas_consignadas (id_venda_consignada, codigo, data, prazo, situacao, "
            "total, id_cliente) VALUES (:id, :id, :d, :d, 'A', 0, 7)"));
        db::Query it(QStringLiteral(
            "INSERT INTO itens_vendas_consignadas (id_item_venda_consignada, id_venda_consignada, "
            "id_produto, quantidade, valor_unitario) VALUES (:i, :c, :p, :q, :v)"));
        qint64 linha = 0;
        for (int s = 1; s <= 2000; ++s) {
            // :id fills both the id and the code, and :d below fills both the date and the
            // deadline.
            c.bind(QStringLiteral("id"), s);
            // s % 28 gives days 1 to 28, all inside the December period that the summary asks for.
            c.bind(QStringLiteral("d"), QDate(2026, 12, 1 + s % 28));
            c.exec();
            for (int k = 0; k < 5; ++k) {
                it.bind(QStringLiteral("i"), ++linha);
                it.bind(QStringLiteral("c"), s);
                // For s = 2000 and k = 4 this is 10 + 14052 % 300 = 262. The steps of 13 keep the
                // five products of one consignment different.
                it.bind(QStringLiteral("p"), 10 + (s * 7 + k * 13) % 300);
                it.bind(QStringLiteral("q"), db::Currency::fromScaled(10000 * (1 + k)));
                it.bind(QStringLiteral("v"), db::Currency::fromScaled(123400 + 100 * k));
                it.exec();
            }
        }
    });
    const double residente = test::statusMb("VmRSS:");
    for (const char* tam : {"A4", "A5", "48", "40", "8M"}) {
        banco.folder().write(
            QStringLiteral("configimp.INI"),
            QByteArray("[ORCAMENTO_VENDA]\r\nTAMANHO_IMPRESSAO_ORC=") + tam + "\r\n");
        // The counter runs on between reports, so the difference leaves out the inserts and the
        // earlier sizes.
        const qint64 antes = db::Query::executed();
        QElapsedTimer relogio;
        relogio.start();
        const report::PreparedReport r =
            previa([] { RelatoriosOrcamentosVendas().GeraOrcamentoVenda(1); });
        ASSERT_FALSE(r.isEmpty());
        std::printf("quote of 500 lines, %s: %lld ms, %d pages, %lld statements\n", tam,
                    relogio.elapsed(), r.pageCount(), db::Query::executed() - antes);
    }
    const qint64 antes = db::Query::executed();
    const auto resumo = test::roda("ResumoProdutosConsignadosDataI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(resumo.previas, 1);
    // VmHWM is the highest resident size since the process started, so the peak also covers the
    // inserts and the quotes.
    std::printf(
        "consigned-products summary of 10,000 lines: %lld ms, %d pages, %lld statements; resident "
        "before %.1f MB, peak %.1f MB\n",
        resumo.msAtePrevia, resumo.previa.pageCount(), db::Query::executed() - antes, residente,
        test::statusMb("VmHWM:"));
    relatorio::LimpaRotinas();
}
