/*
 * Builds a year of stock movements, runs one report key through its dialog without a screen and
 * prints time, pages, statements and memory. The display settings and the report registration come
 * first, so that the run finds both in place. The statement counter is read right before the run
 * and again after it, which keeps the inserts out of the count. The figures are printed, not
 * compared with a limit; the one check is for a single preview.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/Currency.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "reports/purchasing/RelatoriosMovEstoque.h"
#include "reports/road/Chaves.h"
#include "reports/road/SemTela.h"
#include "shell/RegistroTelas.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/support/Gravacao.h"

// 20,000 stock movements of a year over 2,000 products in 20 groups, from the key of the
// movements by product group to its preview, with the statements it runs and the memory it
// takes. A timing, not a test: CORVANE_BENCH_MOV_ESTOQUE=1 ctest -R MovEstoqueBench
TEST(MovEstoqueBench, TwentyThousandMovementsByGroup) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_MOV_ESTOQUE");
    test::BenchRelatorio ambiente;
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);
    RegistraRelatoriosMovEstoque();
    test::Grava([&] {
        const auto sql = [](const char* s) { return db::Query(QString::fromUtf8(s)); };
        db::Query::execute(QStringLiteral(
            "INSERT INTO cabecalho_relatorios (textoimagem, texto1) VALUES ('T', 'LOJA')"));
        db::Query g =
            sql("INSERT INTO grupos_produtos (id_grupo_produtos, descricao) "
                "VALUES (:id, :d)");
        for (int i = 1; i <= 20; ++i) {
            g.bind(QStringLiteral("id"), i);
            g.bind(QStringLiteral("d"), QStringLiteral("GRUPO DE PRODUTOS %1").arg(i));
            g.exec();
        }
        db::Query p =
            sql("INSERT INTO produtos (id_produto, codigo, descricao, unidade, "
                "id_grupo_produtos) VALUES (:id, :c, :d, 'UN', :g)");
        for (int i = 1; i <= 2000; ++i) {
            p.bind(QStringLiteral("id"), i);
            p.bind(QStringLiteral("c"), QString::number(i).rightJustified(15));
            p.bind(QStringLiteral("d"), QStringLiteral("PRODUTO DE TESTE NÚMERO %1").arg(i));
            p.bind(QStringLiteral("g"), 1 + i % 20);
            p.exec();
        }
        db::Query m =
            sql("INSERT INTO mov_estoque (id_mov_estoque, id_produto, documento, oper, "
                "quantidade, data, valor) VALUES (:id, :p, :doc, :o, :q, :d, :v)");
        // Product, document, operation, quantity and date each cycle by their own remainder. Each
        // product gets 10 movements and each document 4; every third row is an exit, which makes
        // 6,666 of them against 13,334 entries.
        for (int i = 1; i <= 20000; ++i) {
            m.bind(QStringLiteral("id"), i);
            m.bind(QStringLiteral("p"), 1 + i % 2000);
            m.bind(QStringLiteral("doc"), QStringLiteral("NF-%1").arg(i % 5000));
            m.bind(QStringLiteral("o"), i % 3 ? QStringLiteral("EE") : QStringLiteral("SS"));
            m.bind(QStringLiteral("q"), db::Currency::fromUnits(1 + i % 40));
            // The remainder reaches at most 364, which lands on 31 December 2026, so every
            // movement falls inside the period asked for below.
            m.bind(QStringLiteral("d"), QDate(2026, 1, 1).addDays(i % 365));
            // The 64-bit product matters: from i = 1740 on, i * 1234567 no longer fits in a signed
            // 32-bit integer.
            m.bind(QStringLiteral("v"), db::Currency::fromScaled(qint64(i) * 1234567 % 9999900));
            m.exec();
        }
    });
    relatorio::Parametros par;
    par.dataInicial = QStringLiteral("01/01/2026");
    par.dataFinal = QStringLiteral("31/12/2026");
    const double residente = test::statusMb("VmRSS:");
    const qint64 antes = db::Query::executed();
    const relatorio::ResultadoSemTela r = relatorio::ExecutaSemTela(
        relatorio::Dialogo::Datas, QStringLiteral("MovEstoqueGruposProdutosI"), par);
    ASSERT_EQ(r.previas, 1);
    const qint64 consultas = db::Query::executed() - antes;
    const double pico = test::statusMb("VmHWM:");
    std::printf(
        "stock movements by product group, 20,000 rows: key to preview %lld ms (%d pages, %lld "
        "statements); resident before %.1f MB, peak %.1f MB\n",
        r.msAtePrevia, r.previa.pageCount(), consultas, residente, pico);
    // There is no fixture here to undo the registration, so the test does it itself.
    LimpaRegistroTelas();
}
