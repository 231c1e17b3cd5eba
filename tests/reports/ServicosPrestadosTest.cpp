/*
 * Runs the service-order reports over one small set of stored orders and compares the printed
 * texts, so totals, discounts and margins are checked as they appear in the preview. The fixture
 * stores five orders before each test. A test then hands roda a dialog, a report key and, where
 * needed, a Parametros, and reads columns and labels from the returned preview, or the messages
 * when the report finds nothing. The expected figures come from the whole set, so changing one
 * order or line in the fixture moves the sums in several tests.
 */
#include "reports/services_rendered/ServicosPrestados.h"
#include "tests/reports/OrdensServicosPeriodo.h"
#include "tests/reports/Previa.h"

using relatorio::Dialogo;
using relatorio::Parametros;

namespace {

// Two finished orders in December: the first (customer 7) with 200,00 of services at 10 % off
// and 200,00 of products at 5 % off; the second (customer 8, seller 3) finished on the last day
// with a product sold again at R$ 10,00 off and R$ 15,00 off services it has none of. An open,
// a cancelled and a January order carry lines and discounts that must count nowhere.
class ServicosPrestados : public test::OrdensServicosPeriodo {
protected:
    void SetUp() override {
        OrdensServicosPeriodo::SetUp();
        // The last test asks the registry directly whether the routines are there, so it too
        // depends on this call.
        RegistraRelatoriosServicosPrestados();
        // Services come to 2 x 50,00 + 1 x 100,00 = 200,00, so 10 % off is 20,00; products come to
        // 100,00 + 100,00 = 200,00, so 5 % off is 10,00. No end date is given here: the helper's
        // default has to fall inside the period for these figures to count.
        ordem({.id = 1,
               .descrpp = "P",
               .descontop = "5",
               .descrps = "P",
               .descontos = "10",
               .cliente = 7});
        linhaServico(1, 1, "2", "50");
        linhaServico(1, 2, "1", "100");
        // The 60,00 is the cost, and this is the only line with one among the orders that count.
        // It is therefore the whole cost in the totals below, and the other product has none,
        // which the margin cases rely on.
        linhaProduto(1, 1, "1", "100", "60");
        linhaProduto(1, 2, "1", "100");
        // The 31st checks that the period includes its last day. Both discounts are amounts here,
        // so 10,00 comes off products of 2 x 50,00 and 15,00 has no service line to fall on.
        ordem({.id = 2,
               .fim = QDate(2026, 12, 31),
               .descrpp = "R",
               .descontop = "10",
               .descrps = "R",
               .descontos = "15",
               .cliente = 8,
               .vendedor = 3});
        linhaProduto(2, 1, "2", "50");
        // Each of the three fails one condition only: the first two have a date inside the period
        // but the wrong status, the third is finished but one day after the period ends.
        for (auto [id, s, fim] :
             {std::tuple{3, "A", QDate(2026, 12, 10)}, std::tuple{4, "C", QDate(2026, 12, 10)},
              std::tuple{5, "F", QDate(2027, 1, 1)}}) {
            ordem({.id = id,
                   .fim = fim,
                   .situacao = s,
                   .descrpp = "R",
                   .descontop = "7",
                   .descrps = "R",
                   .descontos = "9",
                   .cliente = 7});
            // Lines of 500,00 are larger than any other in the set, so an order let in by mistake
            // shows at once in the totals.
            linhaServico(id, 1, "1", "500");
            linhaProduto(id, 1, "1", "500", "1");
        }
    }
};

}  // namespace

// The service lines of finished orders only; a percentage off the order's services and an
// amount off an order without service lines both count.
TEST_F(ServicosPrestados, LinesAndTheOrdersDiscounts) {
    // The 35,00 is 20,00 from the first order plus the 15,00 of the second, which has no service
    // line. Summing discounts through the lines alone would lose the 15,00.
    auto r = roda(Dialogo::Datas, "ServicosPrestadosI");
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(test::coluna(r.previa, "mVALOR_TOTAL"),
              (QStringList{S("R$ 100,00"), S("R$ 100,00")}));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total dos Serviços Prestados: R$ 200,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 35,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalComDescontos"),
              S("Valor Total dos Serviços Prestados com Descontos: R$ 165,00"));

    // The heading shows the code 12 from the parameters, not the row id 7 that the orders use.
    // Only the first order is this customer's, so the discount falls to 20,00.
    Parametros p;
    p.codigo = QStringLiteral("12");
    p.nome = S("JOÃO DA SILVA");
    r = roda(Dialogo::DatasCliente, "ServicosPrestadosUmClienteI", p);
    EXPECT_EQ(texto(r.previa, "lbCliente"), S("Cliente: 12 / JOÃO DA SILVA"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 20,00"));

    // Starting again from an empty Parametros drops the customer's code and name before the group
    // is set. With nothing to list, the report answers with a message.
    p = {};
    p.chave = 2;
    p.textoCombo = S("ATACADO");
    r = roda(Dialogo::DatasGrupoClientes, "ServicosPrestadosUmGrupoClientesI", p);
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhum serviço prestado para esse grupo de clientes nesse período.")});

    r = roda(Dialogo::Datas, "ResumoServicosOSDatasI");
    EXPECT_EQ(test::coluna(r.previa, "mDESCRICAO"),
              (QStringList{S("ALINHAMENTO"), S("TROCA DE ÓLEO")}));
    // Quantities follow the description order: ALINHAMENTO is service 2, sold once, and TROCA DE
    // ÓLEO is service 1, sold twice on one line.
    EXPECT_EQ(test::coluna(r.previa, "mQUANTIDADE"), (QStringList{S("1,00"), S("2,00")}));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 35,00"));
}

// A product of two orders is one row with the sums; R$ 10,00 plus 5 % of 200,00 is 20,00 off.
// The coded margins are 0 without a cost; a subgroup's only without a net total.
TEST_F(ServicosPrestados, ProductSummariesDiscountsAndMargins) {
    auto r = roda(Dialogo::Datas, "ResumoProdutosOSPCustoDatasI");
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(test::coluna(r.previa, "mDESCRICAO"), (QStringList{S("ARRUELA"), S("PARAFUSO")}));
    // PARAFUSO is product 1, with 1 in the first order and 2 in the second, giving 3,000 and
    // 100,00 + 100,00 = 200,00.
    EXPECT_EQ(test::coluna(r.previa, "mQUANTIDADE"), (QStringList{S("1,000"), S("3,000")}));
    EXPECT_EQ(test::coluna(r.previa, "mVALOR_TOTAL"),
              (QStringList{S("R$ 100,00"), S("R$ 200,00")}));
    EXPECT_EQ(texto(r.previa, "lbTotal"), S("Valor Total dos Produtos Vendidos: R$ 300,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"), S("Valor Total dos Descontos: R$ 20,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalComDescontos"),
              S("Valor Total dos Produtos Vendidos com Descontos: R$ 280,00"));
    EXPECT_EQ(texto(r.previa, "lbTotalPCusto"),
              S("Valor Total dos Produtos Vendidos com Preço de Custo: R$ 60,00"));
    // Profit is taken after discounts: 280,00 - 60,00 = 220,00. The margin is measured on the net
    // sale, not on the cost: 220,00 / 280,00 = 78,5714 %.
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: R$ 220,00 / 78,5714 %"));

    Parametros p;
    p.codigo = QStringLiteral("5");
    p.nome = S("ANA PAULA");
    r = roda(Dialogo::DatasVendedor, "ResumoProdutosOSUmVendedorDatasPCustoI", p);
    EXPECT_EQ(texto(r.previa, "lbVendedor"), S("Vendedor: 5/ANA PAULA"));
    // The seller has only the second order, so the profit is 100,00 - 10,00 = 90,00. Its line has
    // no cost, and this report then prints a margin of 0 instead of 100 %.
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro: R$ 90,00 / 0,0000 %"));

    // The group: each product's share, 5,00 and 10,00 + 5,00, summed per subgroup.
    p = {};
    p.chave = 1;
    p.textoCombo = S("FERRAGENS");
    r = roda(Dialogo::DatasGrupoProdutos, "ResumoProdutosOSUmGrupoProdutosDatasPCustoI", p);
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texto(r.previa, "mSubgrupo2"),
              S("Valor Total dos Descontos desse Subgrupo de Produtos: R$ 5,00|"
                "Valor Total dos Descontos desse Subgrupo de Produtos: R$ 15,00"));
    // The first subgroup has no cost either, yet prints 100 %: 100,00 - 5,00 = 95,00, all of it
    // profit. The second gives 200,00 - 15,00 = 185,00 net, less 60,00 of cost is 125,00, and
    // 125,00 / 185,00 = 67,5676 %.
    EXPECT_EQ(texto(r.previa, "mSubgrupo5"),
              S("Lucro/Margem de Lucro desse Subgrupo de Produtos: R$ 95,00 / 100,0000 %|"
                "Lucro/Margem de Lucro desse Subgrupo de Produtos: R$ 125,00 / 67,5676 %"));
    EXPECT_EQ(texto(r.previa, "lbLucroMargem"), S("Lucro/Margem de Lucro:R$ 220,00 / 78,5714 %"));

    p.chave = 2;
    r = roda(Dialogo::DatasGrupoProdutos, "ResumoProdutosOSUmGrupoProdutosDatasI", p);
    EXPECT_EQ(r.mensagens, QStringList{S("Nenhum produto vendido em ordens de serviços nesse "
                                         "período para esse grupo de produtos.")});
}

// One service group by subgroup: an amount of 30,00 over lines of 100,00 and 200,00 gives them
// 10,00 and 20,00; a percentage 10 % of each line; the services' rows sum their lines' shares.
TEST_F(ServicosPrestados, ServiceGroupSharesBySubgroup) {
    exec("INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (1, 'MECÂNICA')");
    exec(
        "INSERT INTO subgrupos_servicos (id_subgrupo_servicos, id_grupo_servicos, descricao) "
        "VALUES (1, 1, 'MOTOR')");
    exec(
        "INSERT INTO subgrupos_servicos (id_subgrupo_servicos, id_grupo_servicos, descricao) "
        "VALUES (2, 1, 'SUSPENSÃO')");
    // Using the service's id as its subgroup puts service 1 in MOTOR and service 2 in SUSPENSÃO,
    // so each subgroup holds exactly one service.
    exec("UPDATE servicos SET id_grupo_servicos = 1, id_subgrupo_servicos = id_servico");
    ordem({.id = 6, .fim = QDate(2026, 12, 15), .descrps = "R", .descontos = "30"});
    linhaServico(6, 1, "1", "100");
    linhaServico(6, 2, "1", "200");
    Parametros p;
    p.chave = 1;
    p.textoCombo = S("MECÂNICA");
    auto r = roda(Dialogo::DatasGrupoServicos, "ServicosPrestadosUmGrupoServicosI", p);
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texto(r.previa, "lbGrupoServicos"), S("Grupo de Serviços: MECÂNICA"));
    // The first order adds 10,00 to each subgroup (10 % of 100,00), and the new order adds 10,00
    // and 20,00, giving 20,00 and 30,00.
    EXPECT_EQ(texto(r.previa, "mSubgrupo2"),
              S("Valor Total dos Descontos desse Subgrupo de Serviços:R$ 20,00|"
                "Valor Total dos Descontos desse Subgrupo de Serviços:R$ 30,00"));
    EXPECT_EQ(texto(r.previa, "mSubgrupo3"),
              S("Valor Total dos Servicos Prestados com Descontos desse Subgrupo de Serviços: "
                "R$ 180,00|"
                "Valor Total dos Servicos Prestados com Descontos desse Subgrupo de Serviços: "
                "R$ 270,00"));
    // The 15,00 off the second order is absent here, unlike in the report without a group: a share
    // needs a line in the group to fall on. The sum is 20,00 + 30,00 = 50,00.
    EXPECT_EQ(texto(r.previa, "lbTotalDescontos"),
              S("Valor Total dos Descontos desse Grupo de Serviços:R$ 50,00"));

    r = roda(Dialogo::DatasGrupoServicos, "ResumoServicosOSDatasUmGrupoServicosI", p);
    ASSERT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(test::coluna(r.previa, "mVALOR_TOTAL"),
              (QStringList{S("R$ 200,00"), S("R$ 300,00")}));
    EXPECT_EQ(texto(r.previa, "mSubgrupo2"),
              S("Valor Total dos Descontos desse Subgrupo de Serviços: R$ 20,00|"
                "Valor Total dos Descontos desse Subgrupo de Serviços: R$ 30,00"));
    EXPECT_EQ(texto(r.previa, "lbTotal"),
              S("Valor Total dos Serviços Prestados desse Grupo de Serviços: R$ 500,00"));

    p.chave = 2;
    r = roda(Dialogo::DatasGrupoServicos, "ResumoServicosOSDatasUmGrupoServicosI", p);
    EXPECT_EQ(r.mensagens,
              QStringList{S("Nenhum serviço prestado desse grupo de serviços nesse período.")});
}

// No key of these families, in any dialog, is left waiting for its routine.
TEST_F(ServicosPrestados, EveryKeyOfTheFamiliesRuns) {
    // The cast takes the dialogs to be numbered from 0 without gaps up to kDialogos.
    for (int d = 0; d < relatorio::kDialogos; ++d)
        for (const relatorio::Chave& c : relatorio::Chaves(Dialogo(d))) {
            const QLatin1String r(c.rotina);
            // Only routines with these two prefixes are checked, so a new family needs its own
            // prefix here. The test looks for the registration and runs no report; EXPECT lets one
            // run name each missing key.
            if (r.startsWith(QLatin1String("TfRelatoriosServicosPrestados.")) ||
                r.startsWith(QLatin1String("TfRelatoriosResumoProdutosServicosOS."))) {
                EXPECT_TRUE(relatorio::RotinaRegistrada(r)) << c.chave;
            }
        }
}
