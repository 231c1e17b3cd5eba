/*
 * Checks the discount arithmetic on its own, then the sales reports from inserted rows to printed
 * text. The first test calls the descontos functions directly and needs no database; the others
 * use the VendasPeriodo fixture, whose roda returns the previews and messages they compare. Each
 * case mixes sales that count with open, cancelled or out-of-period ones, so a lost filter shows
 * up as a wrong total. Several cases reuse one Parametros and add fields to it, so the order of
 * those runs matters.
 */
#include "reports/sales_stock/Descontos.h"
#include "tests/reports/VendasPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;

namespace {

using test::VendasPeriodo;
using C = db::Currency;

// The plain TEST below has no fixture and cannot reach the fixture's own R. The text must be a
// valid amount, since the result is dereferenced unchecked.
C R(const char* t) {
    return *C::parse(QString::fromLatin1(t));
}

}  // namespace

// A sale's discount in money, its lines' shares and the margin, at four places half to even.
TEST(Descontos, SharesAmountsAndMargins) {
    // Inputs are the discount's kind and value, the sum of the sale's items and one line's amount;
    // expected are the sale's whole discount in money and that line's share of it.
    struct Caso {
        const char* descrp;
        const char *desconto, *itens, *linha;
        const char *emReais, *parcela;
    };
    // The share goes by rate: 20 off items of 200 is 10 %, so the line of 150 bears 15 and the
    // line of 50 bears 5, together the whole 20. A discount given as 10 % must reach the same
    // figures.
    const Caso casos[] = {
        {"R", "20", "200", "150", "20", "15"},
        {"R", "20", "200", "50", "20", "5"},
        {"P", "10", "200", "150", "20", "15"},
        {"P", "10", "200", "50", "20", "5"},
        {"R", "10", "300", "100", "10", "3.3333"},           // rate 3,3333 %
        {"P", "2.5", "33.33", "33.33", "0.8332", "0.8332"},  // 0,83325: the tie goes to even
        {"R", "0", "200", "150", "0", "0"},                  // no discount
        {"R", "10", "0", "0", "10", "0"},                    // a sale without items shares nothing
        {"P", "-5", "100", "100", "0", "0"},                 // a negative discount counts as none
    };
    for (const Caso& c : casos) {
        // Names the failing row by its inputs, as in "R 20 of 200".
        SCOPED_TRACE(std::string(c.descrp) + " " + c.desconto + " of " + c.itens);
        const descontos::Venda v{QString::fromLatin1(c.descrp), R(c.desconto), R(c.itens)};
        EXPECT_EQ(descontos::EmReais(v), R(c.emReais));
        EXPECT_EQ(descontos::Parcela(R(c.linha), v), R(c.parcela));
    }
    // Margin: cost 0 or nothing left after the discounts prints 0, never a division by zero.
    EXPECT_EQ(descontos::Margem(R("200"), R("20"), R("90")), R("50"));
    // The margin is measured on what is left after the discount. Above, 200 - 20 leaves 180, less
    // a cost of 90 is 90, which is 50 % of 180; here 200 of 300 rounds to 66.6667 %.
    EXPECT_EQ(descontos::Margem(R("300"), R("0"), R("100")), R("66.6667"));
    EXPECT_EQ(descontos::Margem(R("200"), R("20"), R("0")), C());
    EXPECT_EQ(descontos::Margem(R("200"), R("200"), R("90")), C());
    // With no cost the margin prints as zero, yet the profit still shows the full 200 - 20 = 180.
    EXPECT_EQ(descontos::LucroMargem(QStringLiteral("L: "), R("200"), R("20"), R("0")),
              QString::fromUtf8("L: R$ 180,00 / 0,0000 %"));
    EXPECT_EQ(descontos::LucroMargem(QStringLiteral("L: "), R("3000"), R("0"), R("1000")),
              QString::fromUtf8("L: R$ 2.000,00 / 66,6667 %"));
}

// Every payment form, and open, cancelled and out-of-period sales that must count nowhere: each
// form lands in its own memo in its words, the five add up to the grand total.
TEST_F(VendasPeriodo, FinishedSalesTotalsPerPaymentForm) {
    // Sales 1 to 5 are finished and inside the period, one for each form. Sale 6 is open, sale 7
    // cancelled and sale 8 falls on the 1st, a day before the period starts; each carries 999, so
    // counting one by mistake changes a total visibly.
    venda({.id = 1, .forma = "V", .total = "100", .cliente = 7});
    venda({.id = 2, .forma = "P", .total = "200.50", .entrada = "50"});
    venda({.id = 3, .forma = "C", .total = "300"});
    venda({.id = 4, .forma = "X", .total = "400", .cartao = 2});
    venda({.id = 5, .dia = 11, .forma = "D", .total = "1234.56", .cliente = 7});
    venda({.id = 6, .situacao = "A", .forma = "V", .total = "999", .entrada = "9"});
    venda({.id = 7, .situacao = "C", .forma = "D", .total = "999"});
    venda({.id = 8, .dia = 1, .forma = "V", .total = "999"});
    Parametros p;
    // The end date is left empty and roda sets it to 31/12/2026.
    p.dataInicial = QStringLiteral("02/12/2026");
    const auto r = roda(Dialogo::Datas, "VendasFinalizadasI", p);
    // Stops here when no preview came out, since the checks below index its rows; the report's
    // messages are printed to say why.
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
    const auto l = linhas(r.previa);
    ASSERT_EQ(l.size(), 5u);
    // The rows come in the order the sales were made, so the last is sale 5 of the 11th and the
    // one before it the card sale.
    EXPECT_EQ(l[4].at(QStringLiteral("mFORMA_PAGAMENTO_EXTENSO")).trimmed(), S("Pix/Dep./Transf."));
    EXPECT_EQ(l[3].at(QStringLiteral("mFORMA_PAGAMENTO_EXTENSO")).trimmed(), S("Cartão"));
    EXPECT_EQ(l[0].at(QStringLiteral("mNOME")), S("JOÃO DA SILVA"));
    // A sale without a customer must stay in the list with an empty name; a join that drops it
    // would lose four of the five rows.
    EXPECT_EQ(l[1].at(QStringLiteral("mNOME")), QString());
    EXPECT_EQ(texto(r.previa, "lbTotalFormaD"),
              S("T.Vendas Finalizadas com Pix/Dep./Transf.: R$ 1.234,56"));
    EXPECT_EQ(texto(r.previa, "lbTotalFormaV"), S("T.Vendas Finalizadas a Vista: R$ 100,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalFormaP"), S("T.Vendas Finalizadas a Prazo: R$ 200,50"));
    // 100 + 200.50 + 300 + 400 + 1234.56 = 2235.06.
    EXPECT_EQ(texto(r.previa, "lbTotalVendasFinalizadas"), S("T.Vendas Finalizadas: R$ 2.235,06"));

    // The one-customer list reads the customer's code.
    p.codigo = QStringLiteral("12");
    p.nome = S("JOÃO DA SILVA");
    const auto c = roda(Dialogo::DatasCliente, "VendasFinalizadasUmClienteI", p);
    // Sales 1 and 5 belong to this customer: 100 + 1234.56 = 1334.56.
    ASSERT_EQ(linhas(c.previa).size(), 2u);
    EXPECT_EQ(linhas(c.previa)[1].at(QStringLiteral("mFORMA_PAGAMENTO_EXTENSO")).trimmed(),
              S("Pix/Dep./Transf."));
    EXPECT_EQ(texto(c.previa, "lbCliente"), S("Cliente: 12 / JOÃO DA SILVA"));
    EXPECT_EQ(texto(c.previa, "lbTotalVendasFinalizadas"), S("T.Vendas Finalizadas: R$ 1.334,56"));

    // One payment form: its title and total name the form.
    const auto d = roda(Dialogo::Datas, "VendasFinalizadasD", p);
    ASSERT_EQ(linhas(d.previa).size(), 1u);
    EXPECT_EQ(texto(d.previa, "lbTitulo"), S("Vendas Finalizadas Com Pix/Depósito/Transferência"));
    EXPECT_EQ(texto(d.previa, "lbTotal"),
              S("Valor Total de Vendas Finalizadas Com Pix/Depósito/Transferência: R$ 1.234,56"));
    // The customer's city and group.
    p.cidade = S("SÃO PAULO");
    const auto cidade = roda(Dialogo::DatasCidade, "VendasFinalizadasUmaCidadeI", p);
    EXPECT_EQ(texto(cidade.previa, "lbTotal"), S("Valor Total de Vendas Finalizadas: R$ 1.334,56"));
    EXPECT_EQ(texto(cidade.previa, "lbCidade"), S("Cidade:SÃO PAULO"));
    // The group is chosen by its id in chave; textoCombo supplies the name printed in the heading.
    p.chave = 1;
    p.textoCombo = S("VAREJO");
    const auto grupo = roda(Dialogo::DatasGrupoClientes, "VendasFinalizadasUmGrupoClientesI", p);
    EXPECT_EQ(linhas(grupo.previa).size(), 2u);
    EXPECT_EQ(texto(grupo.previa, "lbGrupoClientes"), S("Grupo de Clientes:VAREJO"));

    // Down payments: the finished sales with one.
    const auto entradas = roda(Dialogo::Datas, "EntradasVendas");
    EXPECT_EQ(linhas(entradas.previa).size(), 1u);
    EXPECT_EQ(texto(entradas.previa, "lbTotalEntradas"), S("Valor Total de Entradas: R$ 50,00"));
}

// The empty messages: an unknown customer or seller, a city no customer has, no card sale.
TEST_F(VendasPeriodo, EmptyResultsShowTheirMessages) {
    // This finished sale lies in the period, so the customer, seller, city, group and product
    // cases come out empty because of their filter and not for want of data. The open card sale
    // below does the same for the two card reports: they must leave it out by its situation.
    venda({.id = 1, .forma = "V", .total = "100", .cliente = 7, .vendedor = 3});
    venda({.id = 2, .situacao = "A", .forma = "X", .total = "100", .cartao = 2});
    struct Caso {
        Dialogo dialogo;
        const char* chave;
        Parametros p;
        const char* mensagem;
    };
    Parametros desconhecido;
    desconhecido.codigo = QStringLiteral("999");
    Parametros naoNumero;
    // Begins with the digits of an existing code. It must neither be read as 12 nor raise an
    // error, but end in the same message as an unknown customer.
    naoNumero.codigo = QStringLiteral("12a");
    Parametros cidade;
    cidade.cidade = QStringLiteral("SAO PAULO");  // compared exactly
    Parametros grupo;
    // Group 2 exists and has customer 8, who bought nothing.
    grupo.chave = 2;
    const Caso casos[] = {
        {Dialogo::DatasCliente, "VendasFinalizadasUmClienteI", desconhecido,
         "Nenhuma venda finalizada para esse cliente nesse período."},
        {Dialogo::DatasCliente, "VendasFinalizadasUmClienteI", naoNumero,
         "Nenhuma venda finalizada para esse cliente nesse período."},
        {Dialogo::DatasVendedor, "VendasFinalizadasUmVendedorI", desconhecido,
         "Nenhuma venda finalizada nesse período deste vendedor."},
        {Dialogo::DatasCidade, "VendasFinalizadasUmaCidadeI", cidade,
         "Nenhuma venda finalizada nesse período nessa cidade."},
        {Dialogo::DatasGrupoClientes, "VendasFinalizadasUmGrupoClientesI", grupo,
         "Nenhuma venda finalizada nesse período nesse grupo de clientes."},
        {Dialogo::Datas,
         "VendasFinalizadasX",
         {},
         "Nenhuma venda finalizada com cartão/convênio nesse período."},
        {Dialogo::Datas,
         "VendasFinalizadasC",
         {},
         "Nenhuma venda finalizada com cheque nesse período."},
        {Dialogo::Datas,
         "VendasFinalizadasCartoes",
         {},
         "Nenhuma venda finalizada com cartão/convênio nesse período."},
        {Dialogo::Datas, "EntradasVendas", {}, "Nenhuma venda finalizada nesse período."},
        {Dialogo::DatasProduto, "VendasUmProduto", desconhecido,
         "Nenhuma venda finalizada com esse produto nesse período."},
    };
    // An empty result is not a failure: the routine counts as executed, opens no preview and shows
    // exactly one message.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        const auto r = roda(c.dialogo, c.chave, c.p);
        EXPECT_TRUE(r.executou);
        EXPECT_EQ(r.previas, 0);
        EXPECT_EQ(r.mensagens, QStringList{S(c.mensagem)});
    }
}

// The summary shows even for an empty period; a cash sale's down payment is left out.
TEST_F(VendasPeriodo, SummaryPerPaymentForm) {
    // The down payment memos for V and D are missing from this list because they print empty
    // instead of R$ 0,00, as checked at the end of the test.
    const char* memos[] = {"lbTFormaV", "lbTFormaP", "lbTFormaC", "lbTFormaX", "lbTFormaD",
                           "lbEFormaP", "lbEFormaC", "lbEFormaX", "lbT",       "lbE"};
    // Runs before any sale is written, so these zeros come from an empty table.
    auto r = roda(Dialogo::Datas, "ResumoVendas");
    ASSERT_EQ(r.previas, 1);
    for (const char* m : memos) EXPECT_EQ(texto(r.previa, m), S("R$ 0,00")) << m;
    EXPECT_EQ(texto(r.previa, "lbData"), S("Período: 01/12/2026 a 31/12/2026"));

    // The 30 down on this cash sale and the 7 on the deposit sale must not reach the down payment
    // total, which is 50 + 25.50 = 75.50. The cancelled sale's 500 stays out of both totals.
    venda({.id = 1, .forma = "V", .total = "100", .entrada = "30"});
    venda({.id = 2, .forma = "P", .total = "200", .entrada = "50"});
    venda({.id = 3, .forma = "X", .total = "300", .entrada = "25.50"});
    venda({.id = 4, .forma = "X", .total = "100"});
    venda({.id = 5, .forma = "D", .total = "1000", .entrada = "7"});
    venda({.id = 6, .situacao = "C", .forma = "P", .total = "500", .entrada = "500"});
    r = roda(Dialogo::Datas, "ResumoVendas");
    // The two card sales add up to 300 + 100 = 400, and the finished ones to 100 + 200 + 400 +
    // 1000 = 1700.
    const std::pair<const char*, const char*> esperado[] = {
        {"lbTFormaV", "R$ 100,00"}, {"lbTFormaP", "R$ 200,00"},   {"lbTFormaC", "R$ 0,00"},
        {"lbTFormaX", "R$ 400,00"}, {"lbTFormaD", "R$ 1.000,00"}, {"lbEFormaP", "R$ 50,00"},
        {"lbEFormaX", "R$ 25,50"},  {"lbT", "R$ 1.700,00"},       {"lbE", "R$ 75,50"}};
    for (const auto& [m, v] : esperado) EXPECT_EQ(texto(r.previa, m), S(v)) << m;
    // One line per form of the sale, in its words; no down payment where the form takes none.
    const std::pair<const char*, const char*> linhas[] = {{"mFormaV", "A Vista"},
                                                          {"mFormaP", "A Prazo"},
                                                          {"mFormaC", "Com Cheque(s)"},
                                                          {"mFormaX", "Cartão"},
                                                          {"mFormaD", "Depósito/Transferência"},
                                                          {"lbEFormaV", ""},
                                                          {"lbEFormaD", ""}};
    for (const auto& [m, v] : linhas) EXPECT_EQ(texto(r.previa, m), S(v)) << m;
}

// Card sales grouped by card with the amount after the down payment; the open sales at the sum
// of their items, empty for a sale without any; one product's lines with their quantity total.
TEST_F(VendasPeriodo, CardsOpenSalesAndOneProduct) {
    // Two sales on card 2 with one on card 4 between them, so the report has to regroup them and
    // cannot rely on the order of insertion.
    venda({.id = 1, .forma = "X", .total = "200", .entrada = "50", .cliente = 7, .cartao = 2});
    venda({.id = 2, .forma = "X", .total = "80", .cartao = 4});
    venda({.id = 3, .forma = "X", .total = "20", .cartao = 2});
    auto r = roda(Dialogo::Datas, "VendasFinalizadasCartoes");
    ASSERT_EQ(r.previas, 1);
    auto l = linhas(r.previa);
    ASSERT_EQ(l.size(), 3u);
    // Cards are ordered by name and not by id: ELO has id 4 and VISA id 2. Within VISA, sale 1
    // shows 200 - 50 = 150.
    EXPECT_EQ(l[0].at(QStringLiteral("mVALOR_TOTAL_SEM_ENTRADA")), S("R$ 80,00"));  // ELO first
    EXPECT_EQ(l[1].at(QStringLiteral("mVALOR_TOTAL_SEM_ENTRADA")), S("R$ 150,00"));
    // Each card's heading prints once, so two names joined by "|" prove that VISA's two sales
    // share one group.
    EXPECT_EQ(texto(r.previa, "mCartao"),
              S("Cartão/Convênio: ELO DÉBITO|Cartão/Convênio: VISA CRÉDITO"));
    // VISA's total is 150 + 20 = 170; with ELO's 80 the grand total is 250.
    EXPECT_EQ(texto(r.previa, "mTotalSemEntradaCartao"),
              S("Valor Total de Vendas Finalizadas - Entradas desse Cartão/Convênio: R$ 80,00|"
                "Valor Total de Vendas Finalizadas - Entradas desse Cartão/Convênio: R$ 170,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalSemEntrada"),
              S("Valor Total de Vendas Finalizadas - Entradas: R$ 250,00"));

    // An open sale without items, to be listed with an empty amount.
    venda({.id = 10, .situacao = "A", .cliente = 8});
    venda({.id = 11, .situacao = "A"});
    // The open sale was written with a total of 0, so its 25.50 must come from the items: 2 x
    // 10.50 + 1.5 x 3 = 21 + 4.50. Its line of product 1 must also stay out of the product report
    // below.
    item(11, 1, "2", "10.5");
    item(11, 2, "1.5", "3");
    venda({.id = 12, .forma = "V", .total = "30", .cliente = 7});
    // Product 1 appears on two lines of the same finished sale and must not be merged into one
    // row; the line of product 2 belongs to the sale's 30 but not to this product's total.
    item(12, 1, "1.25", "12");
    item(12, 1, "2", "3");
    item(12, 2, "1", "9");
    r = roda(Dialogo::Datas, "VendasAbertas");
    l = linhas(r.previa);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].at(QStringLiteral("mVALOR_TOTAL")), QString());
    EXPECT_EQ(l[1].at(QStringLiteral("mVALOR_TOTAL")), S("R$ 25,50"));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total das Vendas em Aberto: R$ 25,50"));

    Parametros p;
    // The code is padded to 15 characters, as produto stores it; the heading prints it trimmed, as
    // "1/PARAFUSO".
    p.codigo = QStringLiteral("              1");
    p.nome = S("PARAFUSO");
    r = roda(Dialogo::DatasProduto, "VendasUmProduto", p);
    l = linhas(r.previa);
    ASSERT_EQ(l.size(), 2u);  // one row per line, the open sale left out
    // Both lines belong to one sale, so their order is not taken for granted: the quantities are
    // sorted before the comparison.
    QStringList quantidades{l[0].at(QStringLiteral("mQUANTIDADE")),
                            l[1].at(QStringLiteral("mQUANTIDADE"))};
    quantidades.sort();
    EXPECT_EQ(quantidades, (QStringList{S("1,250"), S("2,000")}));
    // Holds for either row, as both come from sale 12 of customer code 12.
    EXPECT_EQ(l[0].at(QStringLiteral("mCODIGO_CLIENTE")), S("12 /"));
    EXPECT_EQ(texto(r.previa, "lbProduto"), S("Produto: 1/PARAFUSO"));
    // 1.25 + 2 = 3.25, printed with the three places set by ambienteDePeriodo.
    EXPECT_EQ(texto(r.previa, "lbTotalQuantidade"), S("Quantidade Total: 3,250"));
    // 1.25 x 12 + 2 x 3 = 15 + 6 = 21.
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total: R$ 21,00"));
}
