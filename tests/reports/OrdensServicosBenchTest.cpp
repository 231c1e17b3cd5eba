#include <gtest/gtest.h>

#include <cstdio>

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "reports/service_orders/RelatoriosOrdensServicos.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/support/Gravacao.h"

// 10,000 open service orders of a year shown at the live total of their lines, and 10,000
// finished ones with product discounts in the products list with cost and margin: from the key
// to the preview, the statements each run sends and the memory it takes. A timing, not a test:
// CORVANE_BENCH_OS=1 ctest -R OrdensServicosBench
TEST(OrdensServicosBench, TenThousandOpenAndTenThousandDiscountedOrders) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_OS");
    test::BenchRelatorio ambiente;
    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);
    RegistraRelatoriosOrdensServicos();
    test::Grava([&] {
        db::Query::execute(QStringLiteral(
            "INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'OFICINA')"));
        db::Query::execute(QStringLiteral(
            "INSERT INTO servicos (id_servico, codigo, descricao) VALUES (1, 1, 'MÃO DE OBRA')"));
        db::Query c(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (:id, :id, :nome)"));
        for (int i = 1; i <= 2000; ++i) {
            c.bind(QStringLiteral("id"), i);
            c.bind(QStringLiteral("nome"), QStringLiteral("CLIENTE NÚMERO %1 DA SILVA").arg(i));
            c.exec();
        }
        db::Query p(QStringLiteral(
            "INSERT INTO produtos (id_produto, codigo, descricao, unidade) VALUES (:id, :c, :d, "
            "'UN')"));
        for (int i = 1; i <= 500; ++i) {
            p.bind(QStringLiteral("id"), i);
            p.bind(QStringLiteral("c"), QString::number(i).rightJustified(15));
            p.bind(QStringLiteral("d"), QStringLiteral("PEÇA DE REPOSIÇÃO %1").arg(i));
            p.exec();
        }
        db::Query o(QStringLiteral(
            "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, data, prazo, "
            "data_finalizacao, situacao, forma_pagamento, valor_total, descrpp, descontop, "
            "id_cliente) VALUES (:id, :id, :d, :d, :f, :s, :fp, 0, :dr, :dp, :cli)"));
        db::Query l(QStringLiteral(
            "INSERT INTO produtos_ordens_servicos (id_produto_ordem_servicos, id_ordem_servicos, "
            "id_produto, quantidade, valor_unitario, pcusto) VALUES (:id, :o, :p, :q, :u, :c)"));
        db::Query s(QStringLiteral(
            "INSERT INTO servicos_ordens_servicos (id_servico_ordem_servicos, id_ordem_servicos, "
            "id_servico, quantidade, valor_unitario) VALUES (:id, :o, 1, 1, :u)"));
        int linha = 0;
        for (int i = 1; i <= 20000; ++i) {
            const bool aberta = i <= 10000;
            const QDate d = QDate(2026, 1, 1).addDays(i % 365);
            o.bind(QStringLiteral("id"), i);
            o.bind(QStringLiteral("d"), d);
            o.bind(QStringLiteral("f"), aberta ? db::Value() : db::Value(d));
            o.bind(QStringLiteral("s"), aberta ? QStringLiteral("A") : QStringLiteral("F"));
            o.bind(QStringLiteral("fp"), QStringLiteral("V"));
            o.bind(QStringLiteral("dr"), i % 2 ? QStringLiteral("R") : QStringLiteral("P"));
            o.bind(QStringLiteral("dp"), db::Currency::fromUnits(aberta ? 0 : 1 + i % 9));
            o.bind(QStringLiteral("cli"), 1 + i % 2000);
            o.exec();
            for (int k = 0; k < 2; ++k) {
                l.bind(QStringLiteral("id"), ++linha);
                l.bind(QStringLiteral("o"), i);
                l.bind(QStringLiteral("p"), 1 + (i + k) % 500);
                l.bind(QStringLiteral("q"), db::Currency::fromUnits(1 + k));
                l.bind(QStringLiteral("u"), db::Currency::fromScaled(qint64(i) * 7919 % 999999));
                l.bind(QStringLiteral("c"), db::Currency::fromScaled(qint64(i) * 3571 % 499999));
                l.exec();
            }
            s.bind(QStringLiteral("id"), i);
            s.bind(QStringLiteral("o"), i);
            s.bind(QStringLiteral("u"), db::Currency::fromUnits(80));
            s.exec();
        }
    });
    relatorio::Parametros p;
    p.dataInicial = QStringLiteral("01/01/2026");
    p.dataFinal = QStringLiteral("31/12/2026");
    const double residente = test::statusMb("VmRSS:");
    auto roda = [&](const char* chave, const char* nome) {
        const qint64 antes = db::Query::executed();
        const relatorio::ResultadoSemTela r =
            relatorio::ExecutaSemTela(relatorio::Dialogo::Datas, QLatin1String(chave), p);
        ASSERT_EQ(r.previas, 1) << chave;
        std::printf("%s: key to preview %lld ms (%d pages), %lld statements\n", nome, r.msAtePrevia,
                    r.previa.pageCount(), static_cast<long long>(db::Query::executed() - antes));
    };
    roda("OrdensServicosEmAbertoDataI", "10,000 open orders with their lines' totals");
    roda("ProdutosVendidosPCustoOSI", "20,000 lines of 10,000 discounted orders, cost and margin");
    std::printf("resident before %.1f MB, peak %.1f MB\n", residente, test::statusMb("VmHWM:"));
}
