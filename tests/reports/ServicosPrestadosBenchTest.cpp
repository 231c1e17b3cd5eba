#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdio>

#include "core/Funcoes.h"
#include "core/ambiente/Decimais.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "reports/charts/Graficos.h"
#include "reports/road/SemTela.h"
#include "reports/services_rendered/ServicosPrestados.h"
#include "tests/reports/BenchRelatorio.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/Gravacao.h"

// 3,000 finished service orders of December, each with a products discount (in reais and in
// percent, alternately), over 10,000 product lines of 1,000 products in two groups: the product
// summary with cost, the product-group summary with each product's share, and the product value
// chart of the 1,000 products, from the key to the preview, with the statements they ran and the
// memory they took. A timing, not a test:
// CORVANE_BENCH_SERVICOS_PRESTADOS=1 ctest -R ServicosPrestadosBench
namespace {

// `ordens` finished orders of December with their product lines (four for the first thousand,
// three after), each with a products discount; the first user-labelled field holds one of 20
// values, or nothing in one order out of 21.
void Preenche(int ordens) {
    test::Grava([&] {
        db::Query::execute(QStringLiteral(
            "INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (1, 'PEÇAS')"));
        db::Query::execute(QStringLiteral(
            "INSERT INTO grupos_produtos (id_grupo_produtos, descricao) VALUES (2, 'ÓLEOS')"));
        db::Query p(QStringLiteral(
            "INSERT INTO produtos (id_produto, codigo, descricao, unidade, id_grupo_produtos) "
            "VALUES (:id, :c, :d, 'UN', :g)"));
        for (int i = 1; i <= 1000; ++i) {
            p.bind(QStringLiteral("id"), i);
            p.bind(QStringLiteral("c"), QString::number(i).rightJustified(15));
            p.bind(QStringLiteral("d"), QStringLiteral("PEÇA DE REPOSIÇÃO NÚMERO %1").arg(i));
            p.bind(QStringLiteral("g"), 1 + i % 2);
            p.exec();
        }
        db::Query o(QStringLiteral(
            "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, data, data_finalizacao, "
            "situacao, valor_total, descrpp, descontop, campo1) VALUES (:id, :id, :d, :d, 'F', "
            "100, "
            ":r, :v, :c)"));
        db::Query l(QStringLiteral(
            "INSERT INTO produtos_ordens_servicos (id_produto_ordem_servicos, id_ordem_servicos, "
            "id_produto, quantidade, valor_unitario, pcusto) VALUES (:i, :o, :p, :q, :v, 8)"));
        qint64 linha = 0;
        for (int s = 1; s <= ordens; ++s) {
            o.bind(QStringLiteral("id"), s);
            o.bind(QStringLiteral("d"), QDate(2026, 12, 1 + s % 28));
            o.bind(QStringLiteral("r"), QString::fromLatin1(s % 2 ? "R" : "P"));
            o.bind(QStringLiteral("v"),
                   s % 2 ? db::Currency::fromUnits(2) : db::Currency::fromUnits(5));
            o.bind(QStringLiteral("c"),
                   s % 21 ? db::Value(QStringLiteral("MARCA %1").arg(s % 20)) : db::Value());
            o.exec();
            for (int k = 0, n = s <= 1000 ? 4 : 3; k < n; ++k) {
                l.bind(QStringLiteral("i"), ++linha);
                l.bind(QStringLiteral("o"), s);
                l.bind(QStringLiteral("p"), 1 + (s * 7 + k * 13) % 1000);
                l.bind(QStringLiteral("q"), db::Currency::fromUnits(1 + k));
                l.bind(QStringLiteral("v"), db::Currency::fromScaled(123456 + 1000 * k));
                l.exec();
            }
        }
    });
}

}  // namespace

TEST(ServicosPrestadosBench, TenThousandLinesAndAThousandProducts) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_SERVICOS_PRESTADOS");
    test::BenchRelatorio ambiente;
    test::ReiniciaAmbiente();
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);
    RegistraRelatoriosServicosPrestados();
    RegistraGraficos();
    Preenche(3000);
    relatorio::Parametros p;
    p.dataInicial = QStringLiteral("01/12/2026");
    p.dataFinal = QStringLiteral("31/12/2026");
    const struct {
        relatorio::Dialogo d;
        const char* chave;
        double meta;
    } casos[] = {
        {relatorio::Dialogo::Datas, "ResumoProdutosOSPCustoDatasI", 3},
        {relatorio::Dialogo::DatasGrupoProdutos, "ResumoProdutosOSUmGrupoProdutosDatasPCustoI", 3},
        {relatorio::Dialogo::Datas, "GraficoProdutosVendidosOSPorValor", 1}};
    p.chave = 1;
    p.textoCombo = QStringLiteral("PEÇAS");
    for (const auto& c : casos) {
        const qint64 antes = db::Query::executed();
        QElapsedTimer relogio;
        relogio.start();
        const auto r = relatorio::ExecutaSemTela(c.d, QString::fromLatin1(c.chave), p);
        const double s = relogio.elapsed() / 1000.0;
        ASSERT_EQ(r.previas, 1) << c.chave;
        std::printf("%s: %.2f s (goal %.0f s), %lld statements, %d pages, VmHWM %.0f MB\n", c.chave,
                    s, c.meta, db::Query::executed() - antes, r.previa.pageCount(),
                    test::statusMb("VmHWM:"));
        EXPECT_LT(s, c.meta) << c.chave;
    }
}

// 10,000 finished service orders grouped by a user-labelled field of 20 values (and unfilled
// ones): the product summary with cost, each row with its lines' discount shares. A timing:
// CORVANE_BENCH_SERVICOS_PRESTADOS=1 ctest -R ServicosPrestadosBench
TEST(ServicosPrestadosBench, TenThousandOrdersGroupedByAField) {
    CORVANE_BENCH_SO_COM("CORVANE_BENCH_SERVICOS_PRESTADOS");
    test::BenchRelatorio ambiente;
    test::ReiniciaAmbiente();
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 3;
    AmbDecimais().AMB_ProdutoQuantidadeDisplayFormat = core::RetornaFormatoQuantidade(3);
    RegistraRelatoriosServicosPrestados();
    Preenche(10000);
    relatorio::Parametros p;
    p.dataInicial = QStringLiteral("01/12/2026");
    p.dataFinal = QStringLiteral("31/12/2026");
    p.campo = 1;
    p.rotuloCampo = QStringLiteral("Marca");
    const qint64 antes = db::Query::executed();
    QElapsedTimer relogio;
    relogio.start();
    const auto r =
        relatorio::ExecutaSemTela(relatorio::Dialogo::DatasNomeCampoOS,
                                  QStringLiteral("ResumoProdutosVendidosOSPCustoCampos"), p);
    const double s = relogio.elapsed() / 1000.0;
    ASSERT_EQ(r.previas, 1);
    std::printf(
        "ResumoProdutosVendidosOSPCustoCampos: %.2f s (goal 3 s), %lld statements, %d "
        "pages, VmHWM %.0f MB (goal 300 MB)\n",
        s, db::Query::executed() - antes, r.previa.pageCount(), test::statusMb("VmHWM:"));
    EXPECT_LT(s, 3);
    EXPECT_LT(test::statusMb("VmHWM:"), 300);
}
