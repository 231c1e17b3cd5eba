#include <gtest/gtest.h>
#include <malloc.h>

#include <QElapsedTimer>
#include <cstdio>

#include "platform/db/Transaction.h"
#include "platform/report/Output.h"
#include "platform/report/TextPage.h"
#include "reports/road/Relatorio.h"
#include "reports/service_orders/uRelatoriosOrcamentosOS.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/reports/Previa.h"
#include "tests/reports/Recibos.h"
#include "tests/support/Gravacao.h"
#include "tests/support/Memoria.h"

namespace {

class OrcamentosOSBench : public test::RecibosTeste {};

}  // namespace

// A service-order quote of 500 lines (300 products, 200 services) from the call to a PDF and to
// the 48-column text, then the all-status list over 10,000 quotes, with the statements run and
// the memory taken. A timing, not a test: CORVANE_BENCH_ORCAMENTOS_OS=1 ctest -R OrcamentosOSBench
TEST_F(OrcamentosOSBench, FiveHundredLineQuoteAndTenThousandQuoteList) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_ORCAMENTOS_OS");
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    relatorio::LimpaRotinas();
    RegistraRelatoriosOrcamentosOS();
    test::Grava([&] {
        db::Query s(QStringLiteral(
            "INSERT INTO servicos (id_servico, codigo, descricao, unidade, observacoes) VALUES "
            "(:id, :id, :d, 'HR', 'Garantia de 90 dias.')"));
        for (int i = 1; i <= 50; ++i) {
            s.bind(QStringLiteral("id"), i);
            s.bind(QStringLiteral("d"), QStringLiteral("SERVIÇO DE TESTE NÚMERO %1").arg(i));
            s.exec();
        }
        db::Query o(QStringLiteral(
            "INSERT INTO orcamentos_ordens_servicos (id_orcamento_ordem_servicos, codigo, data, "
            "validade, prazo, situacao, descrpp, descontop, descrps, descontos, total, "
            "id_cliente, id_vendedor) VALUES (:id, :id, :d, :d, 10, :s, 'P', 5, 'R', 10, 100, "
            ":c, 3)"));
        const char* situacoes[] = {"A", "C", "T"};
        for (int i = 1; i <= 10000; ++i) {
            o.bind(QStringLiteral("id"), i);
            o.bind(QStringLiteral("d"), QDate(2026, 1 + i % 12, 1 + i % 28));
            o.bind(QStringLiteral("s"), QString::fromLatin1(situacoes[(i + 2) % 3]));
            o.bind(QStringLiteral("c"), i % 2 ? db::Value(qint64(7)) : db::Value());
            o.exec();
        }
        db::Query p(QStringLiteral(
            "INSERT INTO produtos_orcamentos_os (id_produto_orcamento_os, "
            "id_orcamento_ordem_servicos, id_produto, quantidade, valor_unitario) VALUES (:i, 1, "
            ":p, :q, :v)"));
        for (int i = 1; i <= 300; ++i) {
            p.bind(QStringLiteral("i"), i);
            p.bind(QStringLiteral("p"), 1 + i % 2);
            p.bind(QStringLiteral("q"), db::Currency::fromScaled(10000 * (1 + i % 3)));
            p.bind(QStringLiteral("v"), db::Currency::fromScaled(123400 + 100 * i));
            p.exec();
        }
        db::Query sv(QStringLiteral(
            "INSERT INTO servicos_orcamentos_os (id_servico_orcamento_os, "
            "id_orcamento_ordem_servicos, id_servico, quantidade, valor_unitario) VALUES (:i, 1, "
            ":s, 1, :v)"));
        for (int i = 1; i <= 200; ++i) {
            sv.bind(QStringLiteral("i"), i);
            sv.bind(QStringLiteral("s"), 1 + i % 50);
            sv.bind(QStringLiteral("v"), db::Currency::fromScaled(500000 + 100 * i));
            sv.exec();
        }
        exec("UPDATE configuracoes_orcamentos_os SET imprimir_observacoes_servico = 'S'");
    });
    const double residente = test::statusMb("VmRSS:");
    for (const char* tam : {"A4", "48"}) {
        banco.folder().write(QStringLiteral("configimp.INI"),
                             QByteArray("[ORCAMENTO_OS]\r\nTAMANHO_IMPRESSAO_ORC=") + tam + "\r\n");
        const qint64 antes = db::Query::executed();
        QElapsedTimer relogio;
        relogio.start();
        const report::PreparedReport r =
            previa([] { RelatoriosOrcamentosOS().GeraOrcamentoOS(1); });
        ASSERT_FALSE(r.isEmpty());
        int linhas = 0;
        if (QLatin1String(tam) == QLatin1String("A4"))
            report::exportPdf(r, banco.folder().path() + QStringLiteral("/orcamento.pdf"));
        else
            linhas = int(report::textLines(r).size());
        std::printf(
            "quote of 500 lines, %s: %lld ms to %s, %d pages, %d text lines, %lld "
            "statements\n",
            tam, relogio.elapsed(), linhas ? "text" : "PDF", r.pageCount(), linhas,
            db::Query::executed() - antes);
    }
    const qint64 antes = db::Query::executed();
    const auto lista = test::roda("OrcamentosOSDataI", "01/01/2026", "31/12/2026");
    ASSERT_EQ(lista.previas, 1);
    std::printf(
        "list of 10,000 quotes: %lld ms, %d pages, %lld statements; resident before %.1f MB, "
        "peak %.1f MB\n",
        lista.msAtePrevia, lista.previa.pageCount(), db::Query::executed() - antes, residente,
        test::statusMb("VmHWM:"));
    relatorio::LimpaRotinas();
}
