/*
 * Seeds a database with open receivables, runs two receivables reports without a screen, exports
 * the list to PDF and prints how long the stages took and how much memory the process held. The
 * calculation date and the grace days are set before the reports run, because late charges depend
 * on them. The reports hand back their own time to preview, while the PDF is timed here. The
 * assertions check just that both reports gave one preview, so a slow run does not fail.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Contas.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Output.h"
#include "reports/finance/Contas.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/support/Gravacao.h"

// 10,000 open receivables of 2,000 customers due over a year, a third of them overdue with late
// charges: from the key to the preview of the list and of the summary per customer, the PDF of
// the list, and the memory the run takes. A timing, not a test:
// CORVANE_BENCH_CONTAS=1 ctest -R ContasBench
TEST(ContasBench, TenThousandOpenReceivables) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_CONTAS");
    test::BenchRelatorio ambiente;
    RegistraRelatoriosContas();
    // Due dates start on 01/01/2026 and cover 365 days, so with the day fixed at 01/05/2026 the
    // offsets 0 to 119 are past due: 120 of 365, about a third. Moving this date changes how many
    // rows carry charges.
    contas::FixaDataCalculo(QDate(2026, 5, 1));
    AmbContas().AMB_ContasReceber_Carencia = 3;
    test::Grava([&] {
        db::Query::execute(QStringLiteral(
            "INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA')"));
        db::Query c(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (:id, :id, :nome)"));
        for (int i = 1; i <= 2000; ++i) {
            c.bind(QStringLiteral("id"), i);
            c.bind(QStringLiteral("nome"), QStringLiteral("CLIENTE NÚMERO %1 DA SILVA").arg(i));
            c.exec();
        }
        db::Query q(QStringLiteral(
            "INSERT INTO contas_receber (id_conta_receber, lancamento, data_emissao, "
            "data_vencimento, valor, valor_recebido, id_cliente, historico, documento, "
            "numero_parcela, numero_parcelas, situacao, multa, juros) VALUES (:id, :id, :e, :v, "
            ":valor, :rec, :cli, :hist, :doc, :n, 12, 'A', 2, 0.1)"));
        for (int i = 1; i <= 10000; ++i) {
            q.bind(QStringLiteral("id"), i);
            q.bind(QStringLiteral("e"), QDate(2025, 12, 1).addDays(i % 30));
            q.bind(QStringLiteral("v"), QDate(2026, 1, 1).addDays(i % 365));
            // The cast widens i before the product: 10,000 × 1,234,567 is 12,345,670,000, too much
            // for a 32-bit int. The remainder scatters the amounts: i = 1 gives 1,234,567, i = 9
            // gives 11,111,103 − 9,999,999 = 1,111,104.
            q.bind(QStringLiteral("valor"),
                   db::Currency::fromScaled(qint64(i) * 1234567 % 9999999));
            q.bind(QStringLiteral("rec"), db::Currency());
            // Remainders 0 to 1999 become the keys 1 to 2000 inserted above, so each customer gets
            // 5 rows.
            q.bind(QStringLiteral("cli"), 1 + i % 2000);
            q.bind(QStringLiteral("hist"),
                   QStringLiteral("Venda a prazo, código da venda: %1").arg(i));
            q.bind(QStringLiteral("doc"), QStringLiteral("NF %1").arg(i));
            q.bind(QStringLiteral("n"), 1 + i % 12);
            q.exec();
        }
    });
    relatorio::Parametros p;
    p.dataInicial = QStringLiteral("01/01/2026");
    p.dataFinal = QStringLiteral("31/12/2026");
    const double residente = test::statusMb("VmRSS:");
    relatorio::ResultadoSemTela lista = relatorio::ExecutaSemTela(
        relatorio::Dialogo::Datas, QStringLiteral("ContasAReceberDataVencimentoI"), p);
    relatorio::ResultadoSemTela resumo = relatorio::ExecutaSemTela(
        relatorio::Dialogo::Datas, QStringLiteral("ResumoContasAReceberDataVencimento"), p);
    ASSERT_EQ(lista.previas, 1);
    ASSERT_EQ(resumo.previas, 1);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("contas.pdf"));
    QElapsedTimer t;
    // Started after both reports, so that it times the export alone.
    t.start();
    report::exportPdf(lista.previa, pdf);
    const qint64 msPdf = t.elapsed();
    // The high-water mark of the whole process, so seeding and the summary count in it too.
    const double pico = test::statusMb("VmHWM:");
    std::printf(
        "receivables, 10,000 open rows: key to preview %lld ms (%d pages); summary of 2,000 "
        "customers %lld ms; PDF %lld ms, %.0f KB; resident before %.1f MB, peak %.1f MB\n",
        lista.msAtePrevia, lista.previa.pageCount(), resumo.msAtePrevia, msPdf,
        QFile(pdf).size() / 1024.0, residente, pico);
    // The fixed day outlives this test unless it is replaced here.
    contas::FixaDataCalculo(QDate());
}
