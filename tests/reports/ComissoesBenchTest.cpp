/*
 * Times the one-seller commission report with customers over 10,000 rows, then runs the same
 * period without customers so that the difference shows what the look-ups cost. The rows are
 * written first, each commission pointing through its module and id_modulo to the record that
 * leads to its customer. The reports run without a screen, and the time to preview, the statements
 * executed and the memory are printed at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "reports/finance/Comissoes.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/support/Gravacao.h"

// 10,000 commissions of one seller in a year, each of its own sale, card transaction of a
// service order, instalment or service order, 2,000 customers: from the key of the one-seller
// report with customers to its preview, and the memory the run takes. A timing, not a test:
// CORVANE_BENCH_COMISSOES=1 ctest -R ComissoesBench
TEST(ComissoesBench, TenThousandCommissionsWithTheirCustomers) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_COMISSOES");
    test::BenchRelatorio ambiente;
    RegistraRelatoriosComissoes();
    test::Grava([&] {
        const auto sql = [](const char* s) { return db::Query(QString::fromUtf8(s)); };
        db::Query::execute(QStringLiteral(
            "INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA')"));
        db::Query::execute(QStringLiteral(
            "INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (1, 5, 'ANA PAULA')"));
        // One bound id fills both the key and the code of the customer.
        db::Query c = sql("INSERT INTO clientes (id_cliente, codigo, nome) VALUES (:id, :id, :n)");
        for (int i = 1; i <= 2000; ++i) {
            c.bind(QStringLiteral("id"), i);
            c.bind(QStringLiteral("n"), QStringLiteral("CLIENTE NÚMERO %1 DA SILVA").arg(i));
            c.exec();
        }
        db::Query os =
            sql("INSERT INTO ordens_servicos (id_ordem_servicos, id_cliente) VALUES (:id, :c)");
        db::Query cr =
            sql("INSERT INTO contas_receber (id_conta_receber, id_cliente) VALUES (:id, :c)");
        db::Query ca =
            sql("INSERT INTO lancamentos_cartoes (id_lancamento_cartao, modulo, id_modulo) "
                "VALUES (:id, 'OSCAR', :os)");
        db::Query co =
            sql("INSERT INTO comissoes (id_comissao, id_vendedor, data, valor, situacao, "
                "documento, modulo, id_modulo) VALUES (:id, 1, :d, :v, :s, :doc, :m, :im)");
        // Picked by i % 5, so each module gets 2,000 commissions. Only LANCA, CRECE and OSVIS get
        // a record that leads to a customer; the 4,000 rows of VVIST and VPRAZ point to nothing
        // written here.
        const char* const modulos[] = {"VVIST", "LANCA", "CRECE", "OSVIS", "VPRAZ"};
        const char* const situacoes[] = {"A", "P", "Q", "C"};
        for (int i = 1; i <= 10000; ++i) {
            // Customers 1 to 2000, five commissions each. As 2000 is a multiple of 5, the five of
            // one customer share the same module.
            const int cliente = 1 + i % 2000;
            const char* m = modulos[i % 5];
            // LANCA needs a service order too, because its card transaction only points to one.
            // For i = 2001 the commission leads to card transaction 2001, that to service order
            // 2001, and that to customer 2.
            if (!strcmp(m, "OSVIS") || !strcmp(m, "LANCA")) {
                os.bind(QStringLiteral("id"), i);
                os.bind(QStringLiteral("c"), cliente);
                os.exec();
            }
            if (!strcmp(m, "LANCA")) {
                ca.bind(QStringLiteral("id"), i);
                ca.bind(QStringLiteral("os"), i);
                ca.exec();
            }
            if (!strcmp(m, "CRECE")) {
                cr.bind(QStringLiteral("id"), i);
                cr.bind(QStringLiteral("c"), cliente);
                cr.exec();
            }
            co.bind(QStringLiteral("id"), i);
            // i % 365 keeps each date within 2026, so the period below takes in all 10,000 rows.
            co.bind(QStringLiteral("d"), QDate(2026, 1, 1).addDays(i % 365));
            // The product passes the 32-bit limit from i = 1740 on, hence the 64-bit factor.
            co.bind(QStringLiteral("v"), db::Currency::fromScaled(qint64(i) * 1234567 % 999999));
            co.bind(QStringLiteral("s"), QString::fromLatin1(situacoes[i % 4]));
            co.bind(QStringLiteral("doc"), QStringLiteral("%1").arg(i));
            co.bind(QStringLiteral("m"), QString::fromLatin1(m));
            co.bind(QStringLiteral("im"), i);
            co.exec();
        }
    });
    relatorio::Parametros p;
    p.dataInicial = QStringLiteral("01/01/2026");
    p.dataFinal = QStringLiteral("31/12/2026");
    // The seller's code, not the key 1 that the commissions carry.
    p.codigo = QStringLiteral("5");
    p.nome = QStringLiteral("ANA PAULA");
    const double residente = test::statusMb("VmRSS:");
    // The counter is a running total, so the statements of this run are the difference from here;
    // the inserts above are already in it.
    const qint64 antes = db::Query::executed();
    relatorio::ResultadoSemTela r = relatorio::ExecutaSemTela(
        relatorio::Dialogo::DatasVendedor, QStringLiteral("ComissoesUmVendedorII"), p);
    // Without a preview the figures below would describe a run that printed nothing.
    ASSERT_EQ(r.previas, 1);
    const qint64 consultas = db::Query::executed() - antes;
    // Read, like the statement count, before the second run, which would add to both.
    const double pico = test::statusMb("VmHWM:");
    // The same rows without the customers: what the look-ups cost.
    relatorio::ResultadoSemTela semClientes = relatorio::ExecutaSemTela(
        relatorio::Dialogo::DatasVendedor, QStringLiteral("ComissoesUmVendedorI"), p);
    ASSERT_EQ(semClientes.previas, 1);
    std::printf(
        "commissions of one seller with their customers, 10,000 rows: key to preview %lld ms "
        "(%d pages, %lld statements; %lld ms without the customers); resident before %.1f MB, "
        "peak %.1f MB\n",
        r.msAtePrevia, r.previa.pageCount(), consultas, semClientes.msAtePrevia, residente, pico);
}
