/*
 * Builds a fixed load of customers, products, sales and item lines, then measures two
 * products-sold reports over it and prints the figures on one line. All rows are written inside a
 * single test::Grava call, before the first reading of memory or of the statement counter, so
 * loading them counts in neither report's statements. Each report then runs between two readings
 * of db::Query::executed(). The assertions check only that each run gave one preview; no time or
 * memory limit is enforced.
 */
#include <malloc.h>

#include <QFile>
#include <cstdio>
#include <cstring>

#include "platform/db/Transaction.h"
#include "tests/reports/VendasPeriodo.h"
#include "tests/support/EstatisticasBench.h"
#include "tests/support/Gravacao.h"
#include "tests/support/Memoria.h"

namespace {

// Adds nothing to the fixture; its own name lets the ctest filter pick the benchmark alone.
class ProdutosVendidosBench : public test::VendasPeriodo {};

}  // namespace

// 3,000 finished sales of December with a discount each (in reais and in percent, alternately)
// over 10,000 item lines of 300 products, customers of both groups: the products-sold reports
// by customer group and by one product group, from the key to the preview, with the statements
// they ran and the memory they took. A timing, not a test:
// CORVANE_BENCH_PRODUTOS_VENDIDOS=1 ctest -R ProdutosVendidosBench
TEST_F(ProdutosVendidosBench, TenThousandLinesInThreeThousandDiscountedSales) {
    // Unset and empty both skip; any other value runs it, even 0.
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_PRODUTOS_VENDIDOS"))
        GTEST_SKIP() << "set CORVANE_BENCH_PRODUTOS_VENDIDOS=1 to run";
    // Up to 64 MiB (64 << 20 = 67,108,864 bytes) of free heap top is kept by the process instead
    // of going back to the system.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    test::Grava([&] {
        db::Query c(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome, id_grupo_clientes) VALUES (:id, :id, "
            ":nome, :g)"));
        // Ids 100 to 599 are the range the sales draw from below; even ids go to group 1 and odd
        // ones to group 2, 250 each.
        for (int i = 100; i < 600; ++i) {
            c.bind(QStringLiteral("id"), i);
            c.bind(QStringLiteral("nome"), QStringLiteral("CLIENTE NÚMERO %1 DA SILVA").arg(i));
            c.bind(QStringLiteral("g"), 1 + i % 2);
            c.exec();
        }
        db::Query p(QStringLiteral(
            "INSERT INTO produtos (id_produto, codigo, descricao, unidade, id_grupo_produtos, "
            "id_subgrupo_produtos) VALUES (:id, :c, :d, 'UN', :g, :s)"));
        // Ids 10 to 309 match the range the item lines compute below.
        for (int i = 10; i < 310; ++i) {
            p.bind(QStringLiteral("id"), i);
            p.bind(QStringLiteral("c"), QString::number(i).rightJustified(15));
            p.bind(QStringLiteral("d"), QStringLiteral("PRODUTO DE TESTE NÚMERO %1").arg(i));
            p.bind(QStringLiteral("g"), 1 + i % 2);
            // Odd products, all of group 2, get a null subgroup. Even ones alternate: 10 % 4 / 2 =
            // 1 gives subgroup 2, 12 % 4 / 2 = 0 gives subgroup 1.
            p.bind(QStringLiteral("s"), i % 2 ? db::Value() : db::Value(1 + i % 4 / 2));
            p.exec();
        }
        db::Query v(QStringLiteral(
            "INSERT INTO vendas (id_venda, codigo, data, hora, situacao, forma_pagamento, "
            "valor_total, descrp, desconto, id_cliente) VALUES (:id, :id, :data, '10:00:00', 'F', "
            ":f, 0, :dr, :d, :c)"));
        db::Query it(QStringLiteral(
            "INSERT INTO itens_vendas (id_item_venda, id_venda, id_produto, quantidade, "
            "valor_unitario, pcusto) VALUES (:i, :v, :p, :q, :u, :c)"));
        const char* formas[] = {"V", "P", "C", "X", "D"};
        qint64 linha = 0;
        for (int s = 1; s <= 3000; ++s) {
            v.bind(QStringLiteral("id"), s);
            // The day runs from 1 to 28, so every sale falls in December.
            v.bind(QStringLiteral("data"), QDate(2026, 12, 1 + s % 28));
            v.bind(QStringLiteral("f"), QString::fromLatin1(formas[s % 5]));
            v.bind(QStringLiteral("dr"), QString::fromLatin1(s % 2 ? "R" : "P"));
            v.bind(QStringLiteral("d"), s % 2 ? R("2.50") : R("5"));
            v.bind(QStringLiteral("c"), 100 + s % 500);
            v.exec();
            const int n = s <= 1000 ? 4 : 3;  // 4,000 + 6,000 lines
            for (int k = 0; k < n; ++k) {
                it.bind(QStringLiteral("i"), ++linha);
                it.bind(QStringLiteral("v"), s);
                // Steps of 13 keep the products of one sale distinct: sale 1 takes 17, 30, 43 and
                // 56. The remainder by 300 keeps the id between 10 and 309.
                it.bind(QStringLiteral("p"), 10 + (s * 7 + k * 13) % 300);
                it.bind(QStringLiteral("q"), db::Currency::fromScaled(10000 * (1 + k)));
                it.bind(QStringLiteral("u"), db::Currency::fromScaled(123456 + 1000 * k));
                it.bind(QStringLiteral("c"), db::Currency::fromScaled(80000));
                it.exec();
            }
        }
    });
    // Comes before the counter is read, so any statement it runs is charged to neither report.
    test::estatisticasSePedidas();
    const double residente = test::statusMb("VmRSS:");
    const qint64 antes = db::Query::executed();
    auto grupos = roda(relatorio::Dialogo::Datas, "ProdutosVendidosPCustoGruposClientesI");
    const qint64 consultasGrupos = db::Query::executed() - antes;
    ASSERT_EQ(grupos.previas, 1);
    relatorio::Parametros p;
    // Group 1 holds the even products, which take 5,000 of the 10,000 lines: two in each sale of
    // four lines and in each even sale of three, one in each odd sale of three.
    p.chave = 1;
    p.textoCombo = S("FERRAGENS");
    // A new starting point, since the counter keeps running from the first report.
    const qint64 antes2 = db::Query::executed();
    auto umGrupo =
        roda(relatorio::Dialogo::DatasGrupoProdutos, "ProdutosVendidosUmGrupoProdutosI", p);
    const qint64 consultasUmGrupo = db::Query::executed() - antes2;
    ASSERT_EQ(umGrupo.previas, 1);
    // VmHWM is the highest resident size of the whole process so far, so the peak covers loading
    // the rows as well as both reports.
    std::printf(
        "products sold, 10,000 lines in 3,000 discounted sales: by customer group %lld ms, %d "
        "pages, %lld statements; one product group %lld ms, %d pages, %lld statements; resident "
        "before %.1f MB, peak %.1f MB\n",
        grupos.msAtePrevia, grupos.previa.pageCount(), consultasGrupos, umGrupo.msAtePrevia,
        umGrupo.previa.pageCount(), consultasUmGrupo, residente, test::statusMb("VmHWM:"));
}
