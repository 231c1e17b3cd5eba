/*
 * Fills a database with products, customers and their groups, then runs six list routines by name
 * without a screen and prints one line of figures for each. All rows are written before the first
 * routine starts, so the six read the same data and their timings leave out the inserts.
 * Registration comes before the runs because the routines are asked for by their text names.
 * Nothing compares the figures with a limit; the check made is that each run gives one preview.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "reports/registers/RelatoriosCadastros.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "reports/sales_stock/RelatoriosEstoque.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/support/Gravacao.h"

// 20,000 active products in 20 groups of 5 subgroups and 20,000 active customers in 10 groups:
// from the call to the preview of the price lists and the customer lists, and the memory each run
// takes (goal: 3 s and 300 MB each). A timing, not a test:
// CORVANE_BENCH_LISTAS=1 ctest -R ListasBench
TEST(ListasBench, TwentyThousandProductsAndCustomers) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_LISTAS");
    test::BenchRelatorio ambiente;
    RegistraRelatoriosEstoque();
    RegistraRelatoriosCadastros();
    const int n = 20000;
    test::Grava([&] {
        db::Query::execute(QStringLiteral(
            "INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA')"));
        for (int g = 1; g <= 20; ++g) {
            db::Query::execute(
                QStringLiteral("INSERT INTO grupos_produtos (id_grupo_produtos, descricao) "
                               "VALUES (:g, :d)"),
                {{QStringLiteral("g"), g},
                 {QStringLiteral("d"), QStringLiteral("GRUPO %1").arg(g)}});
            // Subgroup ids carry their group: group 3 gets 31 to 35 and group 20 gets 201 to 205,
            // so ids of different groups do not collide. The product rows below rebuild the id
            // with the same formula.
            for (int s = 1; s <= 5; ++s)
                db::Query::execute(
                    QStringLiteral("INSERT INTO subgrupos_produtos (id_subgrupo_produtos, "
                                   "id_grupo_produtos, descricao) VALUES (:s, :g, :d)"),
                    {{QStringLiteral("s"), g * 10 + s},
                     {QStringLiteral("g"), g},
                     {QStringLiteral("d"), QStringLiteral("SUBGRUPO %1").arg(s)}});
        }
        for (int g = 1; g <= 10; ++g)
            db::Query::execute(
                QStringLiteral("INSERT INTO grupos_clientes (id_grupo_clientes, codigo, descricao) "
                               "VALUES (:g, :g, :d)"),
                {{QStringLiteral("g"), g},
                 {QStringLiteral("d"), QStringLiteral("GRUPO DE CLIENTES %1").arg(g)}});
        db::Query p(QStringLiteral(
            "INSERT INTO produtos (id_produto, codigo, descricao, unidade, quantidade, pcusto, "
            "pvenda, margem, id_grupo_produtos, id_subgrupo_produtos, ativo_inativo) VALUES (:id, "
            ":c, :d, 'UN', :q, :pc, :pv, 35, :g, :s, 'A')"));
        db::Query c(QStringLiteral(
            "INSERT INTO clientes (id_cliente, codigo, nome, telefone1, contato, email, endereco, "
            "numero, complemento, bairro, cidade, estado, cep, cpf, rg, id_grupo_clientes, "
            "ativo_inativo_bloqueado) VALUES (:id, :id, :n, '(11) 5555-0000', 'MARIA', "
            "'cliente@exemplo.com.br', 'RUA DAS FLORES', '123', 'FUNDOS', 'CENTRO', 'SANTOS', "
            "'SP', '11000-000', '123.456.789-09', '12.345.678-9', :g, 'A')"));
        for (int i = 1; i <= n; ++i) {
            // Groups run from 1 to 20 and must match the ids inserted above. For i = 7 the group
            // is 8 and the subgroup 8 * 10 + 1 + 2 = 83, which belongs to group 8.
            const int g = 1 + i % 20;
            p.bind(QStringLiteral("id"), i);
            p.bind(QStringLiteral("c"), QString::number(i).rightJustified(15));
            p.bind(QStringLiteral("d"), QStringLiteral("PRODUTO NÚMERO %1 DE TESTE").arg(i));
            p.bind(QStringLiteral("q"), i % 50);
            p.bind(QStringLiteral("pc"), db::Currency::fromScaled(qint64(i) * 7919 % 999999));
            // The operators work from left to right, so the price is twice the cost taken after
            // the remainder: i = 200 gives 1,583,800 % 999,999 = 583,801 for the cost and
            // 1,167,602 for the price, both in scaled units.
            p.bind(QStringLiteral("pv"), db::Currency::fromScaled(qint64(i) * 7919 % 999999 * 2));
            p.bind(QStringLiteral("g"), g);
            p.bind(QStringLiteral("s"), g * 10 + 1 + i % 5);
            p.exec();
            c.bind(QStringLiteral("id"), i);
            c.bind(QStringLiteral("n"), QStringLiteral("CLIENTE NÚMERO %1 DA SILVA").arg(i));
            c.bind(QStringLiteral("g"), 1 + i % 10);
            c.exec();
        }
    });
    for (const char* rotina :
         {"TfRelatoriosListasPrecos.GeraListaPrecosI",
          "TfRelatoriosListasPrecos.GeraListaPrecosGruposSubgruposII",
          "TfRelatoriosItensEstoqueGruposProdutos.GeraItensEstoqueGruposProdutosII",
          "TfRelatoriosClientes.GeraClientesIII", "TfRelatoriosClientes.GeraClientesGruposII",
          "TfRelatoriosClientes.GeraClientesIV"}) {
        const double antes = test::statusMb("VmRSS:");
        const relatorio::ResultadoSemTela r =
            relatorio::ExecutaRotinaSemTela(QString::fromUtf8(rotina), {}, true);
        ASSERT_EQ(r.previas, 1) << rotina;
        // VmHWM is the highest resident size of the process so far, not of one routine, so a later
        // line can repeat the peak of an earlier one. VmRSS, read before the run, gives the level
        // to compare with.
        std::printf(
            "%s, 20,000 rows: call to preview %lld ms, %d pages; resident before %.1f MB, "
            "peak %.1f MB\n",
            rotina, r.msAtePrevia, r.previa.pageCount(), antes, test::statusMb("VmHWM:"));
    }
}
