// The service-order lists on a real database: discounts, profit and margin of the product
// lists, line shares per subgroup, open orders at the live total of their lines, the opening
// date of the group and city lists, and every key's empty message.
#include "core/Recusa.h"
#include "reports/service_orders/RelatoriosOrdensServicos.h"
#include "reports/services_rendered/ServicosPrestados.h"
#include "service_orders/DmOrdensServicos.h"
#include "tests/reports/VendasPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;

namespace {

// Fixture for the tests below. They insert orders and lines straight into the tables, run a report
// by its dialog and key with the inherited roda, and then look at what came out: previas counts
// the previews, previa holds the printed page contents and mensagens the messages shown. Customers
// 7 and 8 are listed by the codes 12 and 13, and seller 3 by the code 5.
class OrdensServicos : public test::VendasPeriodo {
protected:
    void SetUp() override {
        VendasPeriodo::SetUp();
        // The reports are run by key, so their registration has to come before the first roda. The
        // rendered-services reports are not registered here; the two tests that use them do it
        // themselves.
        RegistraRelatoriosOrdensServicos();
        // The one service of these tests. Its id 1 is fixed in the SQL of servicoOS, while reports
        // are asked for it by the code 30, so a query that confused the two would find nothing.
        exec(
            "INSERT INTO servicos (id_servico, codigo, descricao, unidade) "
            "VALUES (1, 30, 'MÃO DE OBRA', 'HR')");
    }

    // An order of December 2026 (day 0: the day before the period); finished the same day by
    // default, cash, nobody, no discount.
    struct Ordem {
        qint64 id;
        // Read by the dia function: 1 and above are days of December, 0 and below count back from
        // 30 November.
        int dia = 10;
        // Any negative value means the opening day, so a finishing day before 30 November cannot
        // be given. It has no effect unless situacao is "F".
        int fim = -1;  // the finishing day; -1: the opening day
        const char* situacao = "F";
        // The payment form as the totals split it: V cash, P on credit, X card or agreement, D
        // Pix, deposit or transfer.
        const char* forma = "V";
        // Stored as given and never worked out from the lines, which lets a test hold a stored
        // total that disagrees with them.
        const char* total = "0";
        // "P" makes descontop a percentage of the order's products, "R" an amount in reais. With
        // products of 100,00, a descontop of 10 happens to take 10,00 either way.
        const char* descrpp = "R";
        const char* descontop = "0";
        qint64 cliente = 0, vendedor = 0;
    };
    // dia(10) is 10 December, dia(0) is 30 November and dia(-5) is 25 November. The lowest usable
    // value is -29, since a day below 1 November gives an invalid QDate.
    static QDate dia(int d) { return d > 0 ? QDate(2026, 12, d) : QDate(2026, 11, 30 + d); }
    // Inserts one order with the code id + 500 and a deadline five days after opening, so an order
    // of 10 December is due on the 15th. The finishing date is NULL unless the situation is "F",
    // which keeps open and cancelled orders free of one. Lines and user fields must be added after
    // this call.
    static void ordem(const Ordem& o) {
        // An id of 0 becomes NULL rather than a reference to a row numbered 0.
        auto nulo = [](qint64 x) { return x ? db::Value(x) : db::Value(); };
        db::Query::execute(
            QStringLiteral(
                "INSERT INTO ordens_servicos (id_ordem_servicos, codigo, data, prazo, "
                "data_finalizacao, situacao, forma_pagamento, valor_total, descrpp, descontop, "
                "id_cliente, id_vendedor) VALUES (:id, :c, :d, :p, :f, :s, :fp, :vt, :dr, :dp, "
                ":cli, :ven)"),
            {{QStringLiteral("id"), o.id},
             {QStringLiteral("c"), o.id + 500},
             {QStringLiteral("d"), dia(o.dia)},
             {QStringLiteral("p"), dia(o.dia).addDays(5)},
             {QStringLiteral("f"),
              *o.situacao == 'F' ? db::Value(dia(o.fim < 0 ? o.dia : o.fim)) : db::Value()},
             {QStringLiteral("s"), QString::fromLatin1(o.situacao)},
             {QStringLiteral("fp"), QString::fromLatin1(o.forma)},
             {QStringLiteral("vt"), R(o.total)},
             {QStringLiteral("dr"), QString::fromLatin1(o.descrpp)},
             {QStringLiteral("dp"), R(o.descontop)},
             {QStringLiteral("cli"), nulo(o.cliente)},
             {QStringLiteral("ven"), nulo(o.vendedor)}});
    }
    // Adds a product line to an order already inserted. The cost defaults to 0, so a test that
    // leaves it out gives a cost total of 0 for that line.
    static void produtoOS(qint64 ordem, qint64 produto, const char* q, const char* v,
                          const char* custo = "0") {
        // Shared by all tests of the process and never reset, so the ids stay unique even if rows
        // of an earlier test were still there.
        static qint64 id = 0;
        db::Query::execute(
            QStringLiteral("INSERT INTO produtos_ordens_servicos (id_produto_ordem_servicos, "
                           "id_ordem_servicos, id_produto, quantidade, valor_unitario, pcusto) "
                           "VALUES (:i, :o, :p, :q, :u, :c)"),
            {{QStringLiteral("i"), ++id},
             {QStringLiteral("o"), ordem},
             {QStringLiteral("p"), produto},
             {QStringLiteral("q"), R(q)},
             {QStringLiteral("u"), R(v)},
             {QStringLiteral("c"), R(custo)}});
    }
    // Adds a line of service 1 only. The quantity is text as well, so fractions such as "1.5"
    // hours can be given exactly.
    static void servicoOS(qint64 ordem, const char* q, const char* v) {
        static qint64 id = 0;
        db::Query::execute(
            QStringLiteral("INSERT INTO servicos_ordens_servicos (id_servico_ordem_servicos, "
                           "id_ordem_servicos, id_servico, quantidade, valor_unitario) "
                           "VALUES (:i, :o, 1, :q, :u)"),
            {{QStringLiteral("i"), ++id},
             {QStringLiteral("o"), ordem},
             {QStringLiteral("q"), R(q)},
             {QStringLiteral("u"), R(v)}});
    }
    // Returns the printed text of one field, a string per listed row, in print order. Comparing
    // the whole list therefore checks the sorting and the number of rows as well as the values.
    // The trim drops padding around the text.
    static QStringList coluna(const report::PreparedReport& r, const char* memo) {
        QStringList l;
        for (const auto& linha : linhas(r)) l << linha.at(QLatin1String(memo)).trimmed();
        return l;
    }
};

}  // namespace

// 100,00 with 10 % off and 50,00 with R$ 5,00 off, cost 90,00: T 150,00, D 15,00, net 135,00,
// profit 45,00, margin 33,3333 %; open and cancelled orders' discounts count nowhere; a cost of
// 0 gives a margin of 0; one order is taken by its code whatever its situation.
TEST_F(OrdensServicos, ProductListsTotalDiscountsProfitAndMargin) {
    // A percentage discount: 10 % of 2 × 50,00 is 10,00. With the 5,00 in reais of the next order
    // it makes the 15,00 expected below, so both kinds are covered in a single sum.
    ordem({.id = 1, .descrpp = "P", .descontop = "10", .cliente = 7, .vendedor = 3});
    produtoOS(1, 1, "2", "50", "30");
    // A different customer and no seller, so that the later lists by customer and by seller each
    // pick out one of the two finished orders.
    ordem({.id = 2, .dia = 11, .descrpp = "R", .descontop = "5", .cliente = 8});
    produtoOS(2, 3, "1", "50", "30");
    // Open, and reused at the end of the test as the order taken by code. If its 7,00 or the
    // cancelled order's 7,00 leaked into the period list, the discounts would read 22,00 or 29,00.
    ordem({.id = 3, .situacao = "A", .descrpp = "R", .descontop = "7"});
    produtoOS(3, 1, "1", "20", "5");
    ordem({.id = 4, .situacao = "C", .descrpp = "R", .descontop = "7"});
    produtoOS(4, 1, "1", "20", "5");

    auto r = roda(Dialogo::Datas, "ProdutosVendidosPCustoOSI");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(coluna(r.previa, "mCODIGO"), (QStringList{"501", "502"}));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total dos Produtos Vendidos: R$ 150,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 15,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalComDescontos"),
              S("Valor Total dos Produtos Vendidos com Descontos: R$ 135,00"));
    // The cost is multiplied by the quantity: 2 × 30,00 + 1 × 30,00 = 90,00.
    EXPECT_EQ(texto(r.previa, "lbTotalPCusto"),
              S("Valor Total dos Produtos Vendidos com Preço de Custo: R$ 90,00"));
    // The margin is taken on the net sales, not on the cost: 45,00 / 135,00 = 33,3333 %. Over the
    // cost it would be 50 %.
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: R$ 45,00 / 33,3333 %"));

    // One customer: only its order's discount; "Período:" without its blank.
    exec("UPDATE produtos_ordens_servicos SET pcusto = 0 WHERE id_ordem_servicos = 2");
    Parametros p;
    // Code 13 is customer 8, who has only order 2. The name goes with it because the heading
    // prints it.
    p.codigo = QStringLiteral("13");
    p.nome = S("MERCADO BOM PREÇO");
    r = roda(Dialogo::DatasCliente, "ProdutosVendidosUmClientePCustoOSI", p);
    EXPECT_EQ(texto(r.previa, "lbDatas"), S("Período:01/12/2026 a 31/12/2026"));
    EXPECT_EQ(texto(r.previa, "lbCliente"), S("Cliente:13 / MERCADO BOM PREÇO"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 5,00"));
    // 50,00 less 5,00 with no cost left leaves a profit of 45,00. The margin is still printed as
    // 0, not as 100 %, because the cost is 0.
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: R$ 45,00 / 0,0000 %"));

    // Code 5 is seller 3, who made only order 1: 100,00 less 10 % is 90,00. The zeroed cost of
    // order 2 plays no part here.
    p.codigo = QStringLiteral("5");
    p.nome = S("ANA PAULA");
    r = roda(Dialogo::DatasVendedor, "ProdutosVendidosOSUmVendedorI", p);
    EXPECT_EQ(texto(r.previa, "lbTotalComDescontos"),
              S("Valor Total dos Produtos Vendidos com Descontos: R$ 90,00"));

    Parametros codigo;
    // Order 3 is still open, yet this list takes it. Its figures are 20,00 less 7,00 = 13,00 net
    // and 5,00 of cost, so the profit is 8,00 and the margin 8 / 13 = 61,5385 %.
    codigo.codigo = QStringLiteral("503");
    r = roda(Dialogo::TelaCodigoOrdemServicos, "ProdutosUmaOrdemServicos", codigo);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbOrdemServicos"), S("Código da Ordem de Serviços: 503"));
    // This list has no period, so the dates label prints nothing.
    EXPECT_EQ(texto(r.previa, "lbDatas"), QString());
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: R$ 8,00 / 61,5385 %"));
    // No order has the code 999, and the answer is the message of an order without products.
    codigo.codigo = QStringLiteral("999");
    r = roda(Dialogo::TelaCodigoOrdemServicos, "ProdutosUmaOrdemServicos", codigo);
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhum produto vendido nessa ordem de serviços.")});
}

// Each line takes its share of its order's product discount: 100,00 and 300,00 with R$ 40,00
// off give 10,00 and 30,00, summed per subgroup and overall; an order whose products add up to
// 0 shares nothing and divides by nothing.
TEST_F(OrdensServicos, ProductGroupListSharesTheDiscountPerLine) {
    // Products 1 and 2 belong to different subgroups, so one order's discount has to be split
    // between two groups: 40,00 × 100 / 400 = 10,00 and 40,00 × 300 / 400 = 30,00.
    ordem({.id = 1, .descrpp = "R", .descontop = "40"});
    produtoOS(1, 1, "1", "100", "50");
    produtoOS(1, 2, "3", "100", "50");
    // Its only line is worth 0, so its 8,00 has nothing to be shared over. The overall discount
    // must stay at 40,00 and not become 48,00.
    ordem({.id = 2, .descrpp = "R", .descontop = "8"});
    produtoOS(2, 1, "1", "0");
    Parametros p;
    // The group is picked by its key, and textoCombo supplies the name for the heading.
    p.chave = 1;
    p.textoCombo = S("FERRAGENS");
    auto r = roda(Dialogo::DatasGrupoProdutos, "ProdutosOSUmGrupoProdutosDatasPCustoI", p);
    ASSERT_EQ(r.previas, 1);
    // texto joins the repeated occurrences of a field with "|", so the order of the groups is
    // checked too: ARRUELAS comes before PARAFUSOS although its line was inserted second.
    EXPECT_EQ(texto(r.previa, "mSubgrupo"),
              S("Subgrupo de Produtos: ARRUELAS|Subgrupo de Produtos: PARAFUSOS"));
    EXPECT_EQ(texto(r.previa, "mSubgrupo2"),
              S("Valor Total dos Descontos desse Subgrupo de Produtos:R$ 30,00|"
                "Valor Total dos Descontos desse Subgrupo de Produtos:R$ 10,00"));
    // The shares lower the net sales. ARRUELAS has 300,00 − 30,00 = 270,00 against a cost of
    // 150,00, which is 120,00 or 44,4444 %. PARAFUSOS has 90,00 against 50,00, which is 40,00 and
    // the same rate.
    EXPECT_EQ(texto(r.previa, "mSubgrupo5"),
              S("Lucro/Margem de Lucro desse Subgrupo de Produtos: R$ 120,00 / 44,4444 %|"
                "Lucro/Margem de Lucro desse Subgrupo de Produtos: R$ 40,00 / 44,4444 %"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos:R$ 40,00"));
    EXPECT_EQ(texto(r.previa, "lbGrupoProdutos"), S("Grupo de Produtos: FERRAGENS"));
}

// An open order stores 0: the lists show its products plus services, no discount or advance.
TEST_F(OrdensServicos, OpenOrdersShowTheirLinesTotal) {
    // Has products, a service and a 10 % discount. The list must show 2 × 50,00 + 50,00 = 150,00,
    // where 140,00 would mean that the discount had been taken off.
    ordem({.id = 1, .situacao = "A", .descrpp = "P", .descontop = "10", .cliente = 7});
    produtoOS(1, 1, "2", "50");
    servicoOS(1, "1", "50");
    // No lines at all: the sum over nothing must come out as 0 and the order must still be listed.
    ordem({.id = 2, .dia = 12, .situacao = "A", .cliente = 7});
    ordem({.id = 3, .dia = 13, .situacao = "A", .cliente = 7});
    servicoOS(3, "1.5", "20");
    // The same total asked for directly, without the report, so a failure tells whether the sum or
    // the list is at fault.
    EXPECT_EQ(TDmOrdensServicos::RetornaValorTotal(1), R("150"));
    EXPECT_EQ(TDmOrdensServicos::RetornaValorTotal(2), R("0"));

    auto r = roda(Dialogo::Datas, "OrdensServicosEmAbertoDataI");
    ASSERT_EQ(r.previas, 1);
    // The third order has only a service line with a fractional quantity, 1.5 × 20,00 = 30,00. The
    // three rows add up to the 180,00 of the footer.
    EXPECT_EQ(coluna(r.previa, "mVALOR_TOTAL"), (QStringList{"R$ 150,00", "R$ 0,00", "R$ 30,00"}));
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total de Ordens de Serviços em Aberto: R$ 180,00"));

    // One customer's: two across the page, the customer from the first row.
    Parametros p;
    // Only the code is given, no name, so the name in the heading can come from nowhere but the
    // rows found.
    p.codigo = QStringLiteral("12");
    r = roda(Dialogo::DatasCliente, "OrdensServicosEmAbertoUmClientePrazoI", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbCliente"), S("Cliente: 12 / JOÃO DA SILVA"));
    // Three orders are the fewest that show the two-column layout: the second sits to the right of
    // the first, and the third goes back to the first column, lower down.
    const auto itens = r.previa.named(0, QStringLiteral("mCODIGO"));
    // An ASSERT, because the lines below index the list up to 2 and would read past its end if
    // fewer items were printed.
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_GT(itens[1]->rect.left(), 90);
    EXPECT_DOUBLE_EQ(itens[2]->rect.left(), itens[0]->rect.left());
    EXPECT_GT(itens[2]->rect.top(), itens[0]->rect.top());
    // The second column carries its own caption, separate from that of the first.
    EXPECT_EQ(texto(r.previa, "capCODIGO2"), S("Código O.S."));
}

// A line stored beyond the largest value (by an older version or by hand) fails no list: its
// order lists without a total, the others with theirs.
TEST_F(OrdensServicos, AnOrderHoldingALineBeyondTheLargestValueStillLists) {
    ordem({.id = 1, .situacao = "A", .cliente = 7});
    // Both factors can be stored, but their product, 148148148164814.81, is beyond the largest
    // value, so it is the multiplication that fails and not the insert.
    produtoOS(1, 1, "1.5", "98765432109876.54");
    ordem({.id = 2, .dia = 12, .situacao = "A", .cliente = 7});
    servicoOS(2, "1", "50");
    // Asked for directly, the total is refused with an exception. The list below runs over the
    // same order and must not let that exception end it.
    EXPECT_THROW(TDmOrdensServicos::RetornaValorTotal(1), core::Recusa);
    auto r = roda(Dialogo::Datas, "OrdensServicosEmAbertoDataI");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(r.mensagens, QStringList());
    // The blank is a missing total, not a zero. The order keeps its row, and the footer adds up
    // only the 50,00 that could be worked out.
    EXPECT_EQ(coluna(r.previa, "mVALOR_TOTAL"), (QStringList{"", "R$ 50,00"}));
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total de Ordens de Serviços em Aberto: R$ 50,00"));
}

// The group and city lists take the period on the opening date and order by the finishing
// date; the city is compared exactly; the payment-form sums add up to the total.
TEST_F(OrdensServicos, GroupAndCityListsFilterOnTheOpeningDate) {
    // A customer whose city differs from SÃO PAULO in letter case alone, in the same customer
    // group as customer 7. The group list must include this customer and the city list must not.
    exec(
        "INSERT INTO clientes (id_cliente, codigo, nome, cidade, id_grupo_clientes) "
        "VALUES (9, 14, 'JOSÉ MINÚSCULO', 'são paulo', 1)");
    // Opened on 25 November and finished on 10 December: outside the period by one date and inside
    // it by the other. This is the order that tells the two filters apart.
    ordem({.id = 1, .dia = -5, .fim = 10, .forma = "V", .total = "70", .cliente = 7});
    // Opened first of the three in the period but finished last, so sorting by the opening date
    // would put it at the top instead of the bottom.
    ordem({.id = 2, .dia = 5, .fim = 20, .forma = "P", .total = "100", .cliente = 7});
    ordem({.id = 3, .dia = 6, .fim = 8, .forma = "D", .total = "25.5", .cliente = 7});
    // Without a finishing day it is finished on the 7th, the day it was opened, which makes it the
    // first row.
    ordem({.id = 4, .dia = 7, .forma = "X", .total = "40", .cliente = 9});
    Parametros g;
    g.chave = 1;
    g.textoCombo = S("VAREJO");
    auto r = roda(Dialogo::DatasGrupoClientes, "OrdensServicosFinalizadasUmGrupoClientesI", g);
    ASSERT_EQ(r.previas, 1);
    // Finishing dates 7, 8 and 20 December give 504, 503, 502. Order 501 is left out because it
    // was opened in November.
    EXPECT_EQ(coluna(r.previa, "mCODIGO"), (QStringList{"504", "503", "502"}));
    // The only cash order is 501, so the cash sum stays at 0,00. The others add up to the total:
    // 100,00 + 40,00 + 25,50 = 165,50.
    EXPECT_EQ(texto(r.previa, "lbTotalFormaV"),
              S("Valor Total de Ordens de Serviços Finalizadas a Vista: R$ 0,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalFormaP"),
              S("Valor Total de Ordens de Serviços Finalizadas a Prazo: R$ 100,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalFormaX"),
              S("Valor Total de Ordens de Serviços Finalizadas com Cartão/Convênio: R$ 40,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalFormaD"),
              S("Valor Total de Ordens de Serviços Finalizadas com Pix/Depósito/Transferência: "
                "R$ 25,50"));
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total de Ordens de Serviços Finalizadas: R$ 165,50"));

    Parametros c;
    // The city is given as text, not as a key. Order 504 drops out here because its customer's
    // city is stored in small letters.
    c.cidade = S("SÃO PAULO");
    r = roda(Dialogo::DatasCidade, "OrdensServicosFinalizadasUmaCidadeI", c);
    EXPECT_EQ(coluna(r.previa, "mCODIGO"), (QStringList{"503", "502"}));
    EXPECT_EQ(texto(r.previa, "lbCidade"), S("Cidade: SÃO PAULO"));

    // By finishing date the early-opened order is there.
    r = roda(Dialogo::Datas, "OSFinalizadasDataFinalizacao");
    // Order 501, finished on the 10th, now falls between 503 on the 8th and 502 on the 20th.
    EXPECT_EQ(coluna(r.previa, "mCODIGO"), (QStringList{"504", "503", "501", "502"}));
    // The last row is order 502, whose form P is printed in words.
    EXPECT_EQ(coluna(r.previa, "mFORMA_PAGAMENTO_EXTENSO").last(), S("A Prazo"));
}

// The orders of one service: its lines in finished orders, the customer beside its code.
TEST_F(OrdensServicos, OrdersOfOneService) {
    ordem({.id = 1, .cliente = 7});
    // Two lines of the same service in one order: the list has a row per line, not per order, so
    // the customer appears twice.
    servicoOS(1, "2", "35");
    servicoOS(1, "1", "35");
    // An order with no customer must still be listed, with the customer field blank. A join that
    // required a customer would lose its 10,00.
    ordem({.id = 2, .dia = 12});
    servicoOS(2, "1", "10");
    Parametros p;
    p.codigo = QStringLiteral("30");
    p.nome = S("MÃO DE OBRA");
    auto r = roda(Dialogo::DatasServico, "OrdensServicosUmServico", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(coluna(r.previa, "mCLIENTE"),
              (QStringList{S("12 / JOÃO DA SILVA"), S("12 / JOÃO DA SILVA"), QString()}));
    EXPECT_EQ(texto(r.previa, "lbServico"), S("Serviço: 30/MÃO DE OBRA"));
    // 2 × 35,00 + 35,00 + 10,00 = 115,00.
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total: R$ 115,00"));
}

// Every key runs its routine and, with nothing to list, shows its own message.
TEST_F(OrdensServicos, EveryKeyTellsItsEmptyPeriod) {
    // Each case holds the dialog, the report key and the message expected when no order exists.
    // The texts are compared to the last character, including the one that ends without a full
    // stop, so a change of wording in a report has to be made here as well.
    const std::tuple<Dialogo, const char*, const char*> casos[] = {
        {Dialogo::Datas, "OrdensServicosFinalizadasI",
         "Nenhuma ordem de serviço finalizada nesse período."},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacao",
         "Nenhuma ordem de serviço finalizada nesse período."},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacaoV",
         "Nenhuma ordem de serviço finalizada nesse período."},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacaoD",
         "Nenhuma ordem de serviço finalizada nesse período."},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacaoCartoes",
         "Nenhuma ordem de serviço finalizada com cartão/convênio nesse período."},
        {Dialogo::Datas, "OrdensServicosEmAbertoDataI",
         "Nenhuma ordem de serviço em aberto nesse período."},
        {Dialogo::Datas, "OrdensServicosEmAbertoPrazoI",
         "Nenhuma ordem de serviço em aberto nesse período."},
        {Dialogo::Datas, "ProdutosOrdensServicosAbertas",
         "Nenhum produto em ordens de serviços em aberto nesse período."},
        {Dialogo::Datas, "ProdutosVendidosOSI",
         "Nenhum produto vendido em ordens de serviços nesse período."},
        {Dialogo::Datas, "ProdutosVendidosPCustoOSI",
         "Nenhum produto vendido em ordens de serviços nesse período."},
        {Dialogo::DatasCliente, "OrdensServicosFinalizadasUmClienteI",
         "Nenhuma ordem de serviço finalizada desse cliente nesse período."},
        {Dialogo::DatasCliente, "OSFinalizadasDataFinalizacaoUmCliente",
         "Nenhuma ordem de serviço desse cliente foi finalizada nesse período."},
        {Dialogo::DatasCliente, "OrdensServicosEmAbertoUmClienteDataI",
         "Nenhuma ordem de serviço em aberto desse cliente nesse período."},
        {Dialogo::DatasCliente, "OrdensServicosEmAbertoUmClientePrazoI",
         "Nenhuma ordem de serviço em aberto desse cliente nesse período."},
        {Dialogo::DatasCliente, "ProdutosVendidosUmClienteOSI",
         "Nenhum produto vendido em ordens de serviços para esse cliente nesse período."},
        {Dialogo::DatasCliente, "ProdutosVendidosUmClientePCustoOSI",
         "Nenhum produto vendido em ordens de serviços para esse cliente nesse período."},
        {Dialogo::DatasVendedor, "ProdutosVendidosOSUmVendedorI",
         "Nenhum produto vendido em ordens de serviços por esse vendedor nesse período."},
        {Dialogo::DatasVendedor, "ProdutosVendidosPCustoOSUmVendedorI",
         "Nenhum produto vendido em ordens de serviços por esse vendedor nesse período."},
        {Dialogo::DatasGrupoClientes, "ProdutosVendidosOSUmGrupoClientesI",
         "Nenhum produto vendido em ordens de serviços para esse grupo de clientes nesse período."},
        {Dialogo::DatasGrupoClientes, "ProdutosVendidosPCustoOSUmGrupoClientesI",
         "Nenhum produto vendido em ordens de serviços para esse grupo de clientes nesse período."},
        {Dialogo::DatasGrupoClientes, "OrdensServicosFinalizadasUmGrupoClientesI",
         "Nenhuma ordem de serviço finalizada nesse período nesse grupo de clientes."},
        {Dialogo::DatasGrupoClientes, "OrdensServicosEmAbertoUmGrupoClientesDataI",
         "Nenhuma ordem de serviço em aberto nesse período nesse grupo de clientes."},
        {Dialogo::DatasGrupoClientes, "OrdensServicosEmAbertoUmGrupoClientesPrazoI",
         "Nenhuma ordem de serviço em aberto nesse período nesse grupo de clientes."},
        {Dialogo::DatasGrupoProdutos, "ProdutosOSUmGrupoProdutosDatasI",
         "Nenhum produto vendido nesse período nesse grupo de produtos."},
        {Dialogo::DatasGrupoProdutos, "ProdutosOSUmGrupoProdutosDatasPCustoI",
         "Nenhum produto vendido nesse período nesse grupo de produtos."},
        {Dialogo::DatasCidade, "OrdensServicosFinalizadasUmaCidadeI",
         "Nenhuma ordem de serviço finalizada nesse período dessa cidade."},
        {Dialogo::DatasCidade, "OrdensServicosEmAbertoUmaCidadeDataI",
         "Nenhuma ordem de serviço em aberto nesse período dessa cidade."},
        {Dialogo::DatasCidade, "OrdensServicosEmAbertoUmaCidadePrazoI",
         "Nenhuma ordem de serviço em aberto nesse período dessa cidade"},
        {Dialogo::DatasServico, "OrdensServicosUmServico",
         "Nenhuma ordem de serviços finalizada com esse serviço nesse período."},
        {Dialogo::DatasVendedor, "OrdensServicosFinalizadasUmVendedorDataI",
         "Nenhuma ordem de serviço finalizada nesse período desse vendedor/funcionário."},
        {Dialogo::DatasVendedor, "OrdensServicosEmAbertoUmVendedorPrazoI",
         "Nenhuma ordem de serviço em aberto nesse período desse vendedor/funcionário."},
    };
    for (const auto& [dialogo, chave, mensagem] : casos) {
        // All cases fail on the same two lines of the loop, so the trace is what names the key
        // concerned.
        SCOPED_TRACE(chave);
        const auto r = roda(dialogo, chave);
        // An empty result must open no preview, not merely show the message beside a blank page.
        EXPECT_EQ(r.previas, 0);
        EXPECT_EQ(r.mensagens, QStringList{S(mensagem)});
    }
}

// A month of a workshop: every key prints its rows through its layout.
TEST_F(OrdensServicos, EveryKeyPrintsItsRows) {
    exec(
        "INSERT INTO clientes (id_cliente, codigo, nome, cidade, id_grupo_clientes) VALUES "
        "(10, 1532, 'AUTO PEÇAS E SERVIÇOS SANTA LUZIA LTDA - ME', 'SÃO PAULO', 1)");
    // One letter per payment form, taken in turn by i % 5. Order 1 gets P, order 4 gets D and
    // order 5 gets V.
    const char* formas = "VPCXD";
    for (int i = 1; i <= 12; ++i) {
        // Orders 4, 8 and 12 are open. The cycle of four against the cycle of five forms leaves
        // each form at least one finished order, with X resting on order 3 alone, so changing the
        // number of orders or either cycle can leave a key with nothing to print.
        const bool aberta = i % 4 == 0;
        const QString forma = QString(QLatin1Char(formas[i % 5]));
        // Ordem keeps only a pointer to the text, so the bytes need a named variable that lives
        // until ordem has run. A temporary in the initialiser would be gone by then.
        const QByteArray f = forma.toLatin1();
        // The remainders spread the cases: odd orders have discounts in reais and even ones in
        // percent, every third has none, and the customers rotate. Customer 7 gets orders 1, 4, 7
        // and 10, of which 4 is open, so both the finished and the open lists of that customer
        // have rows.
        ordem({.id = i,
               .dia = i + 2,
               .fim = i + 3,
               .situacao = aberta ? "A" : "F",
               .forma = f.constData(),
               .total = "0",
               .descrpp = i % 2 ? "R" : "P",
               .descontop = i % 3 ? "5" : "0",
               .cliente = i % 3 == 0   ? 8
                          : i % 3 == 1 ? 7
                                       : 10,
               .vendedor = 3});
        // The two formulas always pick different products among 1 to 3. Order 3 gets 1 and 2,
        // order 4 gets 2 and 3.
        produtoOS(i, 1 + i % 3, "2", "37.5", "20");
        produtoOS(i, 1 + (i + 1) % 3, "1", "120", "75.9");
        servicoOS(i, "1", "80");
    }
    // 275 is the sum of each order's lines: 2 × 37,50 + 120,00 + 80,00. The discount is taken off
    // as an amount even for percentage orders, which is enough here because this test compares no
    // amounts.
    exec(
        "UPDATE ordens_servicos SET valor_total = 275 - descontop, entrada = 25 "
        "WHERE situacao = 'F'");
    // Card orders need a card before the lists by card can show them. Among the finished ones that
    // is order 3.
    exec("UPDATE ordens_servicos SET id_cartao = 2 WHERE forma_pagamento = 'X'");
    Parametros cliente;
    cliente.codigo = QStringLiteral("12");
    cliente.nome = S("JOÃO DA SILVA");
    Parametros vendedor;
    vendedor.codigo = QStringLiteral("5");
    vendedor.nome = S("ANA PAULA");
    Parametros grupoC;
    grupoC.chave = 1;
    grupoC.textoCombo = S("VAREJO");
    Parametros grupoP;
    grupoP.chave = 1;
    grupoP.textoCombo = S("FERRAGENS");
    Parametros cidade;
    cidade.cidade = S("SÃO PAULO");
    Parametros servico;
    servico.codigo = QStringLiteral("30");
    servico.nome = S("MÃO DE OBRA");
    Parametros ordemCodigo;
    // Code 503 is order 3, which has two product lines.
    ordemCodigo.codigo = QStringLiteral("503");
    // Each key is paired with the parameters its dialog would collect; the plain period dialog
    // needs none beyond the dates.
    const std::tuple<Dialogo, const char*, Parametros> casos[] = {
        {Dialogo::Datas, "OrdensServicosFinalizadasI", {}},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacao", {}},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacaoV", {}},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacaoP", {}},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacaoC", {}},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacaoX", {}},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacaoD", {}},
        {Dialogo::Datas, "OSFinalizadasDataFinalizacaoCartoes", {}},
        {Dialogo::Datas, "OrdensServicosEmAbertoDataI", {}},
        {Dialogo::Datas, "OrdensServicosEmAbertoPrazoI", {}},
        {Dialogo::Datas, "ProdutosOrdensServicosAbertas", {}},
        {Dialogo::Datas, "ProdutosVendidosOSI", {}},
        {Dialogo::Datas, "ProdutosVendidosPCustoOSI", {}},
        {Dialogo::DatasCliente, "OrdensServicosFinalizadasUmClienteI", cliente},
        {Dialogo::DatasCliente, "OSFinalizadasDataFinalizacaoUmCliente", cliente},
        {Dialogo::DatasCliente, "OrdensServicosEmAbertoUmClienteDataI", cliente},
        {Dialogo::DatasCliente, "OrdensServicosEmAbertoUmClientePrazoI", cliente},
        {Dialogo::DatasCliente, "ProdutosVendidosUmClienteOSI", cliente},
        {Dialogo::DatasCliente, "ProdutosVendidosUmClientePCustoOSI", cliente},
        {Dialogo::DatasVendedor, "ProdutosVendidosOSUmVendedorI", vendedor},
        {Dialogo::DatasVendedor, "ProdutosVendidosPCustoOSUmVendedorI", vendedor},
        {Dialogo::DatasGrupoClientes, "ProdutosVendidosOSUmGrupoClientesI", grupoC},
        {Dialogo::DatasGrupoClientes, "ProdutosVendidosPCustoOSUmGrupoClientesI", grupoC},
        {Dialogo::DatasGrupoClientes, "OrdensServicosFinalizadasUmGrupoClientesI", grupoC},
        {Dialogo::DatasGrupoClientes, "OrdensServicosEmAbertoUmGrupoClientesDataI", grupoC},
        {Dialogo::DatasGrupoClientes, "OrdensServicosEmAbertoUmGrupoClientesPrazoI", grupoC},
        {Dialogo::DatasGrupoProdutos, "ProdutosOSUmGrupoProdutosDatasI", grupoP},
        {Dialogo::DatasGrupoProdutos, "ProdutosOSUmGrupoProdutosDatasPCustoI", grupoP},
        {Dialogo::DatasCidade, "OrdensServicosFinalizadasUmaCidadeI", cidade},
        {Dialogo::DatasCidade, "OrdensServicosEmAbertoUmaCidadeDataI", cidade},
        {Dialogo::DatasCidade, "OrdensServicosEmAbertoUmaCidadePrazoI", cidade},
        {Dialogo::DatasServico, "OrdensServicosUmServico", servico},
        {Dialogo::DatasVendedor, "OrdensServicosFinalizadasUmVendedorDataI", vendedor},
        {Dialogo::DatasVendedor, "OrdensServicosFinalizadasUmVendedorDataFinalizacaoI", vendedor},
        {Dialogo::DatasVendedor, "OrdensServicosEmAbertoUmVendedorDataI", vendedor},
        {Dialogo::DatasVendedor, "OrdensServicosEmAbertoUmVendedorPrazoI", vendedor},
        {Dialogo::TelaCodigoOrdemServicos, "ProdutosUmaOrdemServicos", ordemCodigo},
    };
    for (const auto& [dialogo, chave, p] : casos) {
        SCOPED_TRACE(chave);
        const auto r = roda(dialogo, chave, p);
        // Checked before the preview count so that, when a key finds no rows, its message appears
        // in the failure output.
        EXPECT_EQ(r.mensagens, QStringList());
        // An ASSERT leaves the whole test, so the keys after the first one without a preview are
        // not tried.
        ASSERT_EQ(r.previas, 1);
        EXPECT_FALSE(linhas(r.previa).empty());
    }
}

// One seller's orders: a stale stored total and an order without lines show their lines' sum;
// a Pix order counts in its line and in the total; another seller's orders stay out.
TEST_F(OrdensServicos, OneSellersOrders) {
    // A second seller with the code 6, so that an open order in the same period can belong to
    // somebody else.
    exec("INSERT INTO vendedores (id_vendedor, codigo, nome) VALUES (4, 6, 'CARLOS')");
    // The stored 999,00 is a decoy. The list must show its lines, 40,00 + 2 × 15,00 = 70,00.
    ordem({.id = 1, .situacao = "A", .total = "999", .vendedor = 3});
    produtoOS(1, 1, "1", "40");
    servicoOS(1, "2", "15");
    // The opposite decoy: a stored 12,00 with no lines behind it, which must be listed as 0,00.
    ordem({.id = 2, .dia = 11, .situacao = "A", .total = "12", .vendedor = 3});
    // Seller 4's order, with a value large enough to stand out: its 500,00 would turn the 70,00 of
    // the footer into 570,00.
    ordem({.id = 3, .dia = 12, .situacao = "A", .vendedor = 4});
    servicoOS(3, "1", "500");
    ordem({.id = 4, .forma = "D", .total = "80", .cliente = 7, .vendedor = 3});
    ordem({.id = 5, .dia = 12, .forma = "V", .total = "20", .vendedor = 3});
    Parametros p;
    p.codigo = QStringLiteral("5");
    p.nome = S("ANA PAULA");
    auto r = roda(Dialogo::DatasVendedor, "OrdensServicosEmAbertoUmVendedorDataI", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(coluna(r.previa, "mVALOR_TOTAL"), (QStringList{"R$ 70,00", "R$ 0,00"}));
    EXPECT_EQ(texto(r.previa, "lbVendedor"), S("Vendedor/Funcionário: 5/ANA PAULA"));
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total de Ordens de Serviços em Aberto: R$ 70,00"));

    // Finished orders are listed at their stored totals, since neither has a line: 80,00 by Pix
    // plus 20,00 in cash makes 100,00.
    r = roda(Dialogo::DatasVendedor, "OrdensServicosFinalizadasUmVendedorDataFinalizacaoI", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbTotalFormaD"),
              S("Valor Total de Ordens de Serviços Finalizadas com Pix/Depósito/Transferência: "
                "R$ 80,00"));
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total de Ordens de Serviços Finalizadas: R$ 100,00"));
}

// The lists by a user-labelled field: one value (the caption as normalised, typed value as a
// parameter), an empty caption running the title's pieces together, groups in value order with
// their footers and the summary over all, open orders at their lines' total.
TEST_F(OrdensServicos, ListsByAUserLabelledField) {
    // Fills the user field of an order already inserted; on an id that does not exist the UPDATE
    // would change nothing and raise no error. The column is fixed as campo2 and has to match the
    // p.campo set below.
    auto campo = [](qint64 id, const char* valor) {
        db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET campo2 = :v WHERE "
                                          "id_ordem_servicos = :id"),
                           {{QStringLiteral("v"), valor ? db::Value(S(valor)) : db::Value()},
                            {QStringLiteral("id"), id}});
    };
    ordem({.id = 1, .forma = "V", .total = "100", .cliente = 7});
    campo(1, "FIAT");
    ordem({.id = 2, .dia = 11, .forma = "D", .total = "50", .cliente = 8});
    campo(2, "FIAT");
    ordem({.id = 3, .dia = 12, .forma = "P", .total = "30", .cliente = 7});
    campo(3, "ARNO");
    // Open, with a stored total and no lines. It shares the value ARNO with a finished order, so
    // the finished and open lists must tell them apart by situation.
    ordem({.id = 4, .dia = 12, .situacao = "A", .total = "999", .cliente = 7});
    campo(4, "ARNO");
    ordem({.id = 5, .dia = 13, .situacao = "A", .cliente = 7});
    campo(5, "ARNO");
    produtoOS(5, 1, "2", "10");
    Parametros p;
    p.campo = 2;
    // The normalised caption keeps its accented capitals, as the NÚmero de sÉrie expected below
    // shows. The raw caption would not match these texts.
    p.rotuloCampo = relatorio::NormalizaRotulo(S("NÚMERO DE SÉRIE"));
    p.valorCampo = S("FIAT");
    auto r = roda(Dialogo::DatasCampoOS, "OrdensServicosFinalizadasCampoData", p);
    ASSERT_EQ(r.previas, 1);
    // The caption is followed directly by the bracket, with no blank between them.
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Ordens de Serviços Finalizadas de um(a) NÚmero de sÉrie(Ord./Filtrado por Data)"));
    EXPECT_EQ(texto(r.previa, "lbCampo"), S("NÚmero de sÉrie:FIAT"));
    EXPECT_EQ(coluna(r.previa, "mCODIGO"), (QStringList{"501", "502"}));
    EXPECT_EQ(texto(r.previa, "lbTotalFormaD"),
              S("Valor Total de Ordens de Serviços Finalizadas com Pix/Depósito/Transferência: "
                "R$ 50,00"));
    // No order holds this value. In the message the caption starts with a small letter, unlike in
    // the title.
    p.valorCampo = S("GM");
    r = roda(Dialogo::DatasCampoOS, "OrdensServicosEmAbertoCampoPrazo", p);
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhuma ordem de serviço em aberto nesse período desse(a) nÚmero de "
                            "sÉrie")});
    // With no caption the message ends in "desse(a) " and its trailing blank, which the comparison
    // includes.
    p.rotuloCampo.clear();
    r = roda(Dialogo::DatasCampoOS, "OrdensServicosFinalizadasCampoData", p);
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhuma ordem de serviço finalizada nesse período desse(a) ")});
    p.valorCampo = S("FIAT");
    r = roda(Dialogo::DatasCampoOS, "OrdensServicosFinalizadasCampoData", p);
    // The blank before the bracket is the one that stands in front of the caption; with the
    // caption gone it meets the next piece of the title.
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Ordens de Serviços Finalizadas de um(a) (Ord./Filtrado por Data)"));

    p.rotuloCampo = S("Marca");
    // The grouped list takes every value of the field. valorCampo still holds FIAT from above, yet
    // ARNO is printed as well.
    r = roda(Dialogo::DatasNomeCampoOS, "OrdensServicosFinalizadasCamposDataFinalizacao", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbCampo"), S("Marca: ARNO|Marca: FIAT"));
    // ARNO has only order 3 with 30,00, and FIAT has 100,00 + 50,00. Together they make the 180,00
    // of the general total.
    EXPECT_EQ(texto(r.previa, "mTotalCampo"),
              S("Valor Total de Ordens de Serviços Finalizadas: R$ 30,00|"
                "Valor Total de Ordens de Serviços Finalizadas: R$ 150,00"));
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total Geral de Ordens de Serviços Finalizadas: R$ 180,00"));

    r = roda(Dialogo::DatasNomeCampoOS, "OrdensServicosEmAbertoCamposData", p);
    // Order 4 shows 0,00 in spite of its stored 999,00, and order 5 shows its line, 2 × 10,00.
    EXPECT_EQ(coluna(r.previa, "mVALOR_TOTAL"), (QStringList{"R$ 0,00", "R$ 20,00"}));
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total Geral de Ordens de Serviços em Aberto: R$ 20,00"));

    p.codigo = QStringLiteral("12");
    p.nome = S("JOÃO DA SILVA");
    r = roda(Dialogo::DatasClienteNomeCampoOS, "OrdensServicosFinalizadasUmClienteCamposData", p);
    // The rows follow the field's value before the date: ARNO's 503 precedes FIAT's 501 although
    // it was opened two days later. Order 502 belongs to another customer.
    EXPECT_EQ(coluna(r.previa, "mCODIGO"), (QStringList{"503", "501"}));
    EXPECT_EQ(texto(r.previa, "lbCliente"), S("Cliente: 12/JOÃO DA SILVA"));
}

// The product lines by a user-labelled field: one value totals its orders' discounts; grouped,
// each line takes its share (none where the products add up to 0) and the summary says "Geral".
TEST_F(OrdensServicos, ProductLinesByAUserLabelledField) {
    // Like the helper of the test before, but on campo1 and without a NULL case, so a value must
    // be given.
    auto campo = [](qint64 id, const char* valor) {
        db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET campo1 = :v WHERE "
                                          "id_ordem_servicos = :id"),
                           {{QStringLiteral("v"), S(valor)}, {QStringLiteral("id"), id}});
    };
    ordem({.id = 1, .descrpp = "R", .descontop = "40"});
    campo(1, "FIAT");
    produtoOS(1, 1, "1", "100", "50");
    produtoOS(1, 2, "3", "100", "50");
    // Has a discount of 8,00 over products worth 0. The two lists below treat it differently,
    // which is what this order is here to show.
    ordem({.id = 2, .descrpp = "R", .descontop = "8"});
    campo(2, "ARNO");
    produtoOS(2, 1, "1", "0");
    Parametros p;
    p.campo = 1;
    p.rotuloCampo = S("Marca");
    p.valorCampo = S("ARNO");
    auto r = roda(Dialogo::DatasCampoOS, "ProdutosVendidosOSCampoPCusto", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Relatório de Produtos Vendidos em O.S. com Preço de Custo de um(a) Marca"));
    EXPECT_EQ(texto(r.previa, "lbDatas"), S("Período:01/12/2026 a 31/12/2026"));
    // For a single value the discounts are summed per order, so the 8,00 counts although the line
    // it belongs to is worth nothing.
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 8,00"));

    r = roda(Dialogo::DatasNomeCampoOS, "ProdutosVendidosOSCampos", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbCampo"), S("Marca: ARNO|Marca: FIAT"));
    // Once grouped, the discount reaches the footer through the lines' shares. ARNO's line of 0
    // can carry none, while FIAT's lines carry 10,00 and 30,00.
    EXPECT_EQ(texto(r.previa, "mCampo2"),
              S("Valor Total dos Descontos: R$ 0,00|Valor Total dos Descontos: R$ 40,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total Geral dos Descontos: R$ 40,00"));
    // 400,00 of products less the shared 40,00. The unshared 8,00 is not taken off.
    EXPECT_EQ(texto(r.previa, "lbTotalComDescontos"),
              S("Valor Total Geral dos Produtos Vendidos com Descontos: R$ 360,00"));
}

// The service lines and summaries of one value of a user-labelled field: only that value's
// orders, their discounts under the sums (a products total of 0 still adds its whole discount),
// the caption in the title and the empty message.
TEST_F(OrdensServicos, SummariesOfOneValueOfAUserLabelledField) {
    // The service keys run below come from this second registration, which SetUp leaves out.
    RegistraRelatoriosServicosPrestados();
    // Besides the field's value, it gives each order a services discount of R$ 10,00, whether or
    // not the order has a service line.
    auto campo = [](qint64 id, const char* valor) {
        db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET campo3 = :v, descrps = 'R', "
                                          "descontos = 10 WHERE id_ordem_servicos = :id"),
                           {{QStringLiteral("v"), S(valor)}, {QStringLiteral("id"), id}});
    };
    ordem({.id = 1, .descrpp = "R", .descontop = "40"});
    campo(1, "FIAT");
    servicoOS(1, "2", "35");
    produtoOS(1, 1, "1", "100", "50");
    // A FIAT order with no service line and a product worth 0: it adds no amount to any list, only
    // its discounts.
    ordem({.id = 2, .dia = 11, .descrpp = "R", .descontop = "8"});
    campo(2, "FIAT");
    produtoOS(2, 1, "1", "0");
    // The other value. Its lines are of the same product and service as order 1's, so a summary
    // that ignored the field would mix them in.
    ordem({.id = 3, .descontop = "5"});
    campo(3, "ARNO");
    servicoOS(3, "1", "50");
    produtoOS(3, 1, "1", "60", "50");
    Parametros p;
    p.campo = 3;
    p.rotuloCampo = S("Marca");
    p.valorCampo = S("FIAT");
    auto r = roda(Dialogo::DatasCampoOS, "ServicosPrestadosOSCampo", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbTitulo"), S("Serviços Prestados de um(a) Marca"));
    EXPECT_EQ(texto(r.previa, "lbCampo"), S("Marca:FIAT"));
    // The rows come from the service lines, so order 502 has none here.
    EXPECT_EQ(coluna(r.previa, "mCODIGO"), QStringList{"501"});
    // 502 has no service line: its R$ 10,00 still counts whole.
    EXPECT_EQ(texto(r.previa, "lbTotalComDescontos"),
              S("Valor Total dos Serviços Prestados com Descontos: R$ 50,00"));

    r = roda(Dialogo::DatasCampoOS, "ResumoProdutosVendidosOSCampoPCusto", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbTitulo"),
              S("Resumo de Produtos Vendidos em Ordens de Serviços de um(a) Marca com P.Custo"));
    // The summary joins the product's lines from both FIAT orders into one row, 1 + 1. ARNO's line
    // would make it 3,000.
    EXPECT_EQ(coluna(r.previa, "mQUANTIDADE"), QStringList{"2,000"});
    // 40,00 + 8,00: the summary of a single value also takes whole discounts, even over products
    // worth 0.
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 48,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalPCusto"),
              S("Valor Total dos Produtos Vendidos com Preço de Custo: R$ 50,00"));

    p.valorCampo = S("ARNO");
    // The services discount is the one that counts here, 10,00, and not the products discount of
    // 5,00 on the same order.
    r = roda(Dialogo::DatasCampoOS, "ResumoServicosPrestadosOSCampo", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total dos Serviços Prestados: R$ 50,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 10,00"));

    p.rotuloCampo = relatorio::NormalizaRotulo(S("NÚMERO DE SÉRIE"));
    p.valorCampo = S("GM");
    // The pairs deduce to two plain character pointers each, so both have the same type and can
    // stand in one list although the texts differ in length.
    for (const auto& [chave, vazio] :
         {std::pair{"ResumoProdutosVendidosOSCampo",
                    "Nenhum produto vendido em ordens de serviços nesse período com esse(a) "},
          std::pair{"ServicosPrestadosOSCampo",
                    "Nenhum serviço prestado em ordens de serviços nesse período com esse(a) "}}) {
        r = roda(Dialogo::DatasCampoOS, chave, p);
        // The message is its fixed part plus the caption with a small initial, and has no full
        // stop at the end.
        EXPECT_EQ(r.mensagens, QStringList{S(vazio) + S("nÚmero de sÉrie")}) << chave;
    }
}

// The grouped summaries and service lines: a group per value in value order (an unfilled field
// first, keeping its discount), each summary row with the shares of its lines (none from an "R"
// discount over products adding up to 0), footers per value and the summary over all.
TEST_F(OrdensServicos, GroupedSummariesByAUserLabelledField) {
    RegistraRelatoriosServicosPrestados();
    // Sets the field together with the services discount, so each order can differ in its kind and
    // amount. A null value leaves the field unfilled, which forms a group of its own.
    auto campo = [](qint64 id, const char* valor, const char* descrps, const char* descontos) {
        db::Query::execute(QStringLiteral("UPDATE ordens_servicos SET campo4 = :v, descrps = :r, "
                                          "descontos = :d WHERE id_ordem_servicos = :id"),
                           {{QStringLiteral("v"), valor ? db::Value(S(valor)) : db::Value()},
                            {QStringLiteral("r"), S(descrps)},
                            {QStringLiteral("d"), R(descontos)},
                            {QStringLiteral("id"), id}});
    };
    ordem({.id = 1, .descrpp = "R", .descontop = "40"});
    campo(1, "FIAT", "R", "10");
    produtoOS(1, 1, "1", "100", "50");
    produtoOS(1, 2, "3", "100", "50");
    servicoOS(1, "2", "35");
    ordem({.id = 2, .dia = 11, .descrpp = "P", .descontop = "10"});
    // Unfilled field, with percentage discounts on both sides: 10 % of 100,00 in products and 20 %
    // of 50,00 in services, 10,00 each.
    campo(2, nullptr, "P", "20");
    produtoOS(2, 1, "2", "50", "20");
    servicoOS(2, "1", "50");
    // Shares the value FIAT with order 1 but has only a product worth 0, so its 8,00 must not be
    // added to FIAT's 40,00.
    ordem({.id = 3, .dia = 12, .descrpp = "R", .descontop = "8"});
    campo(3, "FIAT", "R", "0");
    produtoOS(3, 1, "1", "0");
    ordem({.id = 4, .dia = 12});
    // ARNO has a product but no service line, so it must form a group in the product summary and
    // none in the service lists.
    campo(4, "ARNO", "R", "0");
    produtoOS(4, 1, "1", "20", "10");
    Parametros p;
    p.campo = 4;
    p.rotuloCampo = S("Marca");
    auto r = roda(Dialogo::DatasNomeCampoOS, "ResumoProdutosVendidosOSPCustoCampos", p);
    ASSERT_EQ(r.previas, 1);
    // This summary prints the fixed word "Campo" in front of the value, while the list of service
    // lines further down uses the caption given. The first group has no value after the colon.
    EXPECT_EQ(texto(r.previa, "lbCampo"), S("Campo: |Campo: ARNO|Campo: FIAT"));
    // One row for the unfilled group, one for ARNO and two for FIAT. The last one joins product 1
    // from orders 1 and 3, 100,00 + 0,00.
    EXPECT_EQ(coluna(r.previa, "mVALOR_TOTAL"),
              (QStringList{"R$ 100,00", "R$ 20,00", "R$ 300,00", "R$ 100,00"}));
    EXPECT_EQ(texto(r.previa, "mCampo2"), S("Valor Total dos Descontos: R$ 10,00|"
                                            "Valor Total dos Descontos: R$ 0,00|"
                                            "Valor Total dos Descontos: R$ 40,00"));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total Geral dos Produtos Vendidos: R$ 520,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total Geral dos Descontos: R$ 50,00"));
    // 2 × 20,00 for the unfilled group, 10,00 for ARNO and 50,00 + 3 × 50,00 for FIAT make 250,00.
    EXPECT_EQ(texto(r.previa, "lbTotalPCusto"),
              S("Valor Total Geral dos Produtos Vendidos com Preço de Custo: R$ 250,00"));

    r = roda(Dialogo::DatasNomeCampoOS, "ResumoServicosPrestadoOSCampos", p);
    ASSERT_EQ(r.previas, 1);
    // Two footers only: 20 % of 50,00 for the unfilled group and the 10,00 in reais of FIAT.
    EXPECT_EQ(texto(r.previa, "mCampo2"),
              S("Valor Total dos Descontos: R$ 10,00|Valor Total dos Descontos: R$ 10,00"));
    // Services of 50,00 + 70,00 less the two discounts of 10,00.
    EXPECT_EQ(texto(r.previa, "lbTotalComDescontos"),
              S("Valor Total Geral dos Serviços Prestados com Descontos: R$ 100,00"));

    r = roda(Dialogo::DatasNomeCampoOS, "ServicosPrestadosOSCampos", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "lbCampo"), S("Marca: |Marca: FIAT"));
    // Order 502 was opened a day after 501 but comes first, because the groups go by value and the
    // unfilled one leads.
    EXPECT_EQ(coluna(r.previa, "mCODIGO"), (QStringList{"502", "501"}));
    EXPECT_EQ(texto(r.previa, "lbDatas"), S("Período:01/12/2026 a 31/12/2026"));
    EXPECT_EQ(texto(r.previa, "mCampo1"), S("Valor Total dos Serviços Prestados: R$ 50,00|"
                                            "Valor Total dos Serviços Prestados: R$ 70,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total Geral dos Descontos: R$ 20,00"));

    // Removes the service lines and keeps the orders and their discounts, so it is the absence of
    // lines, not of orders, that must bring up the message.
    db::Query::execute(QStringLiteral("DELETE FROM servicos_ordens_servicos"));
    r = roda(Dialogo::DatasNomeCampoOS, "ResumoServicosPrestadoOSCampos", p);
    // With no single value asked for, the message names only the period and leaves the caption
    // out.
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhum serviço prestado em ordens de serviços nesse período.")});
}
