#include "tests/reports/VendasPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;
using test::VendasPeriodo;

namespace {

// Two discounted sales of 200,00 in items (R$ 20,00 off and 10 % off, each over lines of 150,00
// and 50,00), a sale of a seller whose discount equals its items, and an open and a cancelled
// sale with discounts that must count nowhere.
class ProdutosVendidos : public VendasPeriodo {
protected:
    void SetUp() override {
        VendasPeriodo::SetUp();
        venda(
            {.id = 1, .forma = "V", .total = "180", .descrp = "R", .desconto = "20", .cliente = 7});
        item(1, 1, "1", "150", "100");
        item(1, 2, "2", "25", "10");
        venda({.id = 2,
               .dia = 11,
               .forma = "D",
               .total = "180",
               .descrp = "P",
               .desconto = "10",
               .cliente = 8});
        item(2, 3, "1", "150");
        item(2, 1, "1", "50");
        venda({.id = 3, .dia = 12, .situacao = "A", .descrp = "R", .desconto = "5"});
        item(3, 1, "1", "30", "10");
        venda({.id = 4, .dia = 12, .situacao = "C", .descrp = "R", .desconto = "5"});
        item(4, 2, "1", "30", "10");
    }
    // The discount share of every printed line, in print order.
    static QStringList parcelas(const report::PreparedReport& r) {
        QStringList l;
        for (const auto& linha : linhas(r)) l << linha.at(QStringLiteral("mVALOR_TOTAL"));
        return l;
    }
};

}  // namespace

// The lists without shares total the discounts of the scope's sales; the cost lists add the
// cost, the profit and the margin, 0 where the cost is 0 or nothing is left after discounts.
TEST_F(ProdutosVendidos, DiscountTotalsProfitAndMargin) {
    auto r = roda(Dialogo::Datas, "ProdutosVendidosI");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(linhas(r.previa).size(), 4u);
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total dos Produtos Vendidos: R$ 400,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 40,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalComDescontos"),
              S("Valor Total dos Produtos Vendidos com Descontos: R$ 360,00"));

    r = roda(Dialogo::Datas, "ProdutosVendidosPCustoI");
    EXPECT_EQ(texto(r.previa, "lbTotalPCusto"),
              S("Valor Total dos Produtos Vendidos com Preço de Custo: R$ 120,00"));
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: R$ 240,00 / 66,6667 %"));

    // The second sale has no cost: the margin prints 0 and the profit is the net total.
    Parametros p;
    p.codigo = QStringLiteral("13");
    p.nome = S("MERCADO BOM PREÇO");
    r = roda(Dialogo::DatasCliente, "ProdutosVendidosPCustoUmClienteI", p);
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 20,00"));
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: R$ 180,00 / 0,0000 %"));
    EXPECT_EQ(texto(r.previa, "lbCliente"), S("Cliente: 13/MERCADO BOM PREÇO"));

    // A seller's sale whose discount equals its items.
    venda({.id = 5, .descrp = "R", .desconto = "100", .vendedor = 3});
    item(5, 2, "4", "25", "12.5");
    p.codigo = QStringLiteral("5");
    r = roda(Dialogo::DatasVendedor, "ProdutosVendidosPCustoUmVendedorI", p);
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: -R$ 50,00 / 0,0000 %"));

    // The wide version names the payment form and says the first total is before discounts.
    r = roda(Dialogo::Datas, "ProdutosVendidosPCustoII");
    const auto l = linhas(r.previa);
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[3].at(QStringLiteral("mFORMA_PAGAMENTO_EXTENSO")).trimmed(), S("Pix/Dep./Transf."));
    EXPECT_EQ(l[3].at(QStringLiteral("mCLIENTE")), S("13 / MERCADO BOM PREÇO"));
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total dos Produtos Vendidos sem Descontos: R$ 500,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 140,00"));
}

// The group lists give each line its share of its sale's discount (15,00 and 5,00 for both
// sales) and total them per group and overall; a sale without a customer forms a group with an
// empty description.
TEST_F(ProdutosVendidos, GroupListsShareTheDiscountPerLine) {
    venda({.id = 6, .dia = 13, .forma = "V", .descrp = "R", .desconto = "3"});
    item(6, 3, "1", "30", "6");
    auto r = roda(Dialogo::Datas, "ProdutosVendidosPCustoGruposClientesI");
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(texto(r.previa, "mGrupoClientes"),
              S("Grupo de Clientes: |Grupo de Clientes: ATACADO|Grupo de Clientes: VAREJO"));
    EXPECT_EQ(texto(r.previa, "mGrupoClientes2"),
              S("Valor Total dos Descontos para esse Grupo de Clientes:R$ 3,00|"
                "Valor Total dos Descontos para esse Grupo de Clientes:R$ 20,00|"
                "Valor Total dos Descontos para esse Grupo de Clientes:R$ 20,00"));
    EXPECT_EQ(texto(r.previa, "mGrupoClientes5"), S("Lucro/Margem de Lucro: R$ 21,00 / 77,7778 %|"
                                                    "Lucro/Margem de Lucro: R$ 180,00 / 0,0000 %|"
                                                    "Lucro/Margem de Lucro: R$ 60,00 / 33,3333 %"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos:R$ 43,00"));

    // By product subgroup within one product group: the shares of each line.
    Parametros p;
    p.chave = 1;
    p.textoCombo = S("FERRAGENS");
    r = roda(Dialogo::DatasGrupoProdutos, "ProdutosVendidosUmGrupoProdutosI", p);
    EXPECT_EQ(texto(r.previa, "mSubgrupo"),
              S("Subgrupo de Produtos: ARRUELAS|Subgrupo de Produtos: PARAFUSOS"));
    EXPECT_EQ(texto(r.previa, "mSubgrupo2"),
              S("Valor Total dos Descontos desse Subgrupo de Produtos:R$ 5,00|"
                "Valor Total dos Descontos desse Subgrupo de Produtos:R$ 20,00"));
    EXPECT_EQ(texto(r.previa, "lbGrupoProdutos"), S("Grupo de Produtos: FERRAGENS"));
}

// The one-sale list takes the sale by its code whatever its situation; an unknown code says so.
TEST_F(ProdutosVendidos, OneSaleIgnoresItsSituation) {
    Parametros p;
    p.codigo = QStringLiteral("103");
    auto r = roda(Dialogo::TelaCodigoVenda, "ProdutosVendidosUmaVenda", p);
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(linhas(r.previa).size(), 1u);
    EXPECT_EQ(texto(r.previa, "lbVenda"), S("Venda: 103"));
    EXPECT_EQ(texto(r.previa, "lbCliente"), S("Cliente:"));  // no customer: no bare "/"
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 5,00"));
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: R$ 15,00 / 60,0000 %"));
    p.codigo = QStringLiteral("101");
    r = roda(Dialogo::TelaCodigoVenda, "ProdutosVendidosUmaVenda", p);
    EXPECT_EQ(texto(r.previa, "lbCliente"), S("Cliente: 12/JOÃO DA SILVA"));
    p.codigo = QStringLiteral("999");
    r = roda(Dialogo::TelaCodigoVenda, "ProdutosVendidosUmaVenda", p);
    EXPECT_EQ(r.mensagens, QStringList{S("Venda não localizada.")});
}

// Per product: quantities and values of finished sales only; the discounts of whole sales;
// a line whose product is gone forms one row without code or description.
TEST_F(ProdutosVendidos, SummaryPerProduct) {
    venda({.id = 7, .dia = 14});
    item(7, 0, "3", "1");
    item(7, 0, "1", "2");
    auto r = roda(Dialogo::Datas, "ResumoProdutosVendidosPCustoDatasI");
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
    const auto l = linhas(r.previa);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].at(QStringLiteral("mCODIGO_PRODUTO")), QString());  // the lost product
    EXPECT_EQ(l[0].at(QStringLiteral("mQUANTIDADE")), S("4,000"));
    EXPECT_EQ(l[0].at(QStringLiteral("mTOTAL")), S("R$ 5,00"));
    EXPECT_EQ(l[1].at(QStringLiteral("mDESCRICAO")), S("ARRUELA"));
    EXPECT_EQ(l[1].at(QStringLiteral("mQUANTIDADE")), S("2,000"));  // the cancelled line left out
    EXPECT_EQ(l[2].at(QStringLiteral("mTOTAL")), S("R$ 200,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalVendasFinalizadas"),
              S("Valor Total dos Produtos Vendidos: R$ 405,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 40,00"));
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: R$ 245,00 / 67,1233 %"));

    // One product group: each product carries its share, totalled per subgroup.
    Parametros p;
    p.chave = 1;
    p.textoCombo = S("FERRAGENS");
    r = roda(Dialogo::DatasGrupoProdutos, "ResumoProdutosVendidosDatasUmGrupoProdutosI", p);
    EXPECT_EQ(texto(r.previa, "mSubgrupo2"),
              S("Valor Total dos Descontos desse Subgrupo de Produtos: R$ 5,00|"
                "Valor Total dos Descontos desse Subgrupo de Produtos: R$ 20,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 25,00"));

    p.codigo = QStringLiteral("999");
    r = roda(Dialogo::DatasCliente, "ResumoProdutosVendidosDatasUmClienteI", p);
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhum produto vendido nesse período para esse cliente.")});
}
