#include "platform/report/Chart.h"
#include "platform/report/Format.h"
#include "reports/charts/Graficos.h"
#include "tests/reports/OrdensServicosPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;

namespace {

class Graficos : public test::OrdensServicosPeriodo {
protected:
    void SetUp() override {
        OrdensServicosPeriodo::SetUp();
        RegistraGraficos();
    }
    static QStringList itens(const report::PreparedReport& r, const char* nome) {
        QStringList l;
        for (int p = 0; p < r.pageCount(); ++p)
            for (const report::Item* i : r.named(p, QLatin1String(nome)))
                if (i->kind == report::Item::Text) l << i->text;
        return l;
    }
    static relatorio::ResultadoSemTela periodo(const char* chave, const char* de, const char* ate) {
        Parametros p;
        p.dataInicial = QLatin1String(de);
        p.dataFinal = QLatin1String(ate);
        return roda(Dialogo::Datas, chave, p);
    }
};

}  // namespace

// More products than bars: the largest 19 and "Outros" with the rest, whatever the order of
// the query; exactly 20 keep their own bars. The value chart sums the lines undiscounted.
TEST_F(Graficos, ProductsAboveTwentyShareOneRestBar) {
    for (int i = 1; i <= 20; ++i) {
        produto(100 + i,
                QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(),
                0, 0);
        ordem({.id = i, .descrpp = "R", .descontop = "5"});
        linhaProduto(i, 100 + i, "2", QByteArray::number(i * 5).constData());
    }
    auto r = roda(Dialogo::Datas, "GraficoProdutosVendidosOSPorValor");
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
    QStringList legenda = itens(r.previa, "Chart1:legend");
    ASSERT_EQ(legenda.size(), 20);
    EXPECT_EQ(legenda.front(), S("PRODUTO 20"));
    EXPECT_FALSE(legenda.contains(S("Outros")));
    // 2 x 5 x (1 + ... + 20): no order discount taken off.
    EXPECT_EQ(itens(r.previa, "Chart1:title"),
              (QStringList{S("Produtos mais Vendidos em Ordens de Serviços por Valor(Sem "
                             "considerar os descontos)"),
                           S("Período:01/12/2026 a 31/12/2026 - Valor Total dos Produtos "
                             "Vendidos:R$ 2.100,00")}));

    produto(121, "PRODUTO 21", 0, 0);
    ordem({.id = 21});
    linhaProduto(21, 121, "1", "1");
    r = roda(Dialogo::Datas, "GraficoProdutosVendidosOSPorValor");
    legenda = itens(r.previa, "Chart1:legend");
    ASSERT_EQ(legenda.size(), 20);
    EXPECT_EQ(legenda[18], S("PRODUTO 02"));
    EXPECT_EQ(legenda.back(), S("Outros"));
    EXPECT_FALSE(legenda.contains(S("PRODUTO 01")));
    // The rest bar holds the two smallest, 1,00 + 10,00, of 2.101,00.
    EXPECT_FALSE(legenda.contains(S("PRODUTO 21")));
    EXPECT_EQ(itens(r.previa, "Chart1:mark").back(), report::percentText(R("11"), R("2101")));

    // By quantity: the quantity format and its total.
    r = roda(Dialogo::Datas, "GraficoProdutosVendidosOSPorQuantidade");
    EXPECT_EQ(itens(r.previa, "Chart1:title").value(1),
              S("Período:01/12/2026 a 31/12/2026 - Quantidade Total:41,000"));
}

// The day chart in date order keeps the dates up to 31 days; above that its bars go by value
// with "Outros". Days and months are the orders' own dates, the period their finishing dates.
TEST_F(Graficos, DaysAndMonthsOfTheOrders) {
    const QDate inicio(2026, 11, 20);
    for (int i = 0; i < 31; ++i) {
        const QDate d = inicio.addDays(i);
        ordem({.id = i + 1,
               .aberta = d,
               .fim = d,
               .total = QByteArray::number((i * 7) % 31 + 1).constData()});
    }
    auto r = periodo("GraficoOrdensServicosDiaPorData", "20/11/2026", "29/12/2026");
    QStringList legenda = itens(r.previa, "Chart1:legend");
    ASSERT_EQ(legenda.size(), 31);
    EXPECT_EQ(legenda.front(), S("20/11/2026"));
    EXPECT_EQ(legenda.back(), S("20/12/2026"));

    for (int i = 31; i < 35; ++i) {
        const QDate d = inicio.addDays(i);
        ordem({.id = i + 1, .aberta = d, .fim = d, .total = "0.5"});
    }
    r = periodo("GraficoOrdensServicosDiaPorData", "20/11/2026", "29/12/2026");
    legenda = itens(r.previa, "Chart1:legend");
    ASSERT_EQ(legenda.size(), 31);
    EXPECT_EQ(legenda.back(), S("Outros"));
    // 31 is the largest total: the day (i * 7) % 31 == 30, i = 22.
    EXPECT_EQ(legenda.front(), inicio.addDays(22).toString(QStringLiteral("dd/MM/yyyy")));

    // An order opened in October and finished in the period counts in October (the November
    // days finished in November stay out); an open order and a cancelled one count nowhere.
    ordem({.id = 90, .aberta = QDate(2026, 10, 30), .fim = QDate(2026, 12, 1), .total = "100"});
    ordem({.id = 91,
           .aberta = QDate(2026, 12, 1),
           .fim = QDate(2026, 12, 1),
           .situacao = "A",
           .total = "999"});
    ordem({.id = 92,
           .aberta = QDate(2026, 12, 1),
           .fim = QDate(2026, 12, 1),
           .situacao = "C",
           .total = "999"});
    r = periodo("GraficoOrdensServicosMesPorData", "01/12/2026", "31/12/2026");
    EXPECT_EQ(itens(r.previa, "Chart1:legend"), (QStringList{S("10/2026"), S("12/2026")}));
    db::Currency total;
    Parametros p;
    p.dataInicial = QStringLiteral("01/12/2026");
    p.dataFinal = QStringLiteral("31/12/2026");
    const auto barras = graficos::Barras(QStringLiteral("frGraficoOrdensServicosMes"), p, &total);
    db::Currency soma;
    for (const auto& b : barras) soma += b.valor;
    EXPECT_EQ(soma, total);
    EXPECT_TRUE(itens(r.previa, "Chart1:title")
                    .value(1)
                    .endsWith(S(" - Valor Total das Ordens de Serviços:") +
                              report::currencyText(total, 2)));

    r = periodo("GraficoOrdensServicosDia", "01/01/2027", "31/01/2027");
    EXPECT_EQ(r.previas, 0);
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhuma ordem de serviços finalizada nesse período.")});
}

// Names lose the chart's separator; orders or sales of nobody form one bar of their own.
TEST_F(Graficos, NamesAndTheUnnamed) {
    exec("UPDATE clientes SET nome = 'JOÃO;SILVA' WHERE id_cliente = 7");
    ordem({.id = 1, .total = "80", .cliente = 7});
    ordem({.id = 2, .total = "20"});
    ordem({.id = 3, .total = "30"});
    auto r = roda(Dialogo::Datas, "GraficoOrdensServicosClientes");
    EXPECT_EQ(itens(r.previa, "Chart1:legend"),
              (QStringList{S("JOÃO SILVA"), S("CLIENTE NÃO ESPECIFICADO")}));
    r = roda(Dialogo::Datas, "GraficoOrdensServicosVendedores");
    EXPECT_EQ(itens(r.previa, "Chart1:legend"),
              QStringList{S("VENDEDOR/FUNCIONÁRIO NÃO ESPECIFICADO")});

    venda({.id = 1, .total = "50"});
    venda({.id = 2, .total = "70", .vendedor = 3});
    r = roda(Dialogo::Datas, "GraficoVendasVendedores");
    EXPECT_EQ(itens(r.previa, "Chart1:legend"),
              (QStringList{S("ANA PAULA"), S("VENDEDOR NÃO ESPECIFICADO")}));
    EXPECT_EQ(itens(r.previa, "Chart1:title"),
              (QStringList{S("Vendedores que mais Venderam"),
                           S("Período:01/12/2026 a 31/12/2026 - Valor Total das Vendas:R$ "
                             "120,00")}));
    r = roda(Dialogo::Datas, "GraficoProdutosVendidosPorQuantidade");
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhum produto vendido nesse período.")});
    r = roda(Dialogo::Datas, "GraficoServicosPrestadosOSPorValor");
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhum serviço prestado em ordens de serviços nesse período.")});
}

// No chart key is left without its routine.
TEST_F(Graficos, EveryChartKeyRuns) {
    for (const relatorio::Chave& c : relatorio::Chaves(Dialogo::Datas))
        if (QLatin1String(c.chave).startsWith(QLatin1String("Grafico"))) {
            EXPECT_TRUE(relatorio::RotinaRegistrada(QLatin1String(c.rotina))) << c.chave;
        }
}
