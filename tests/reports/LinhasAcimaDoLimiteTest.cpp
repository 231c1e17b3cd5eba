// Lines and stock stored beyond the largest value (by an older version or by hand) fail no
// report: every key of the families whose statements multiply a quantity by a value, and the
// printouts of the documents holding them, open their pages or their empty message.
#include "platform/report/PreviewDialog.h"
#include "reports/charts/Graficos.h"
#include "reports/purchasing/RelatoriosPedidosCompras.h"
#include "reports/sales_stock/RelatoriosEstoque.h"
#include "reports/sales_stock/uRelatoriosResumoProdutosVendidos.h"
#include "reports/sales_stock/uRelatoriosVendasConsignadas.h"
#include "reports/service_orders/RelatoriosOrdensServicos.h"
#include "reports/services_rendered/ServicosPrestados.h"
#include "tests/reports/Previa.h"
#include "tests/reports/VendasPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;
using test::C;
using test::insere;

namespace {

// 1,5 x 98.765.432.109.876,54 passes what the database multiplies in 64 bits; 2 x 10,25 fits.
const char* const kAcima = "98765432109876.54";

// Fixture for documents that each hold one line past the 64-bit product and one well within it.
// SetUp registers the report routines, linhas writes the two lines of a document, and parametros
// stands in for what a dialog would hand over, so a test can run the reports with no dialog to
// fill in.
class LinhasAcimaDoLimite : public test::VendasPeriodo {
protected:
    void SetUp() override {
        VendasPeriodo::SetUp();
        // The test skips a key whose routine is not registered, so a family left out here would go
        // unrun without an error of its own; only the counts at the end of the test could show it.
        RegistraRelatoriosOrdensServicos();
        RegistraRelatoriosServicosPrestados();
        RegistraRelatoriosEstoque();
        RegistraRelatoriosVendasConsignadas();
        RegistraResumoProdutosVendidos();
        RegistraRelatoriosPedidosCompras();
        RegistraGraficos();
    }

    // Each document's lines: one beyond the largest value, one within it.
    static void linhas(const char* tabela, const char* chave, const char* documento, qint64 id,
                       const char* item = "id_produto", const char* valor = "valor_unitario",
                       bool custo = false) {
        // One counter serves all the tables and calls, so a key never repeats within a table. The
        // keys have gaps there: the first sale's lines take 1 and 2, the second's 3 and 4, and the
        // first order's products start at 5.
        static qint64 linha = 0;
        // The item ids are 1 and 2 whatever the item column, so rows with both ids must exist
        // among the products or the services. The first element spells out std::tuple because the
        // braced second one gives the loop no type to deduce.
        for (auto [produto, q, v] : {std::tuple{1, "1.5", kAcima}, {2, "2", "10.25"}}) {
            test::Campos c{{chave, ++linha},
                           {documento, id},
                           {item, produto},
                           {"quantidade", C(q)},
                           {valor, C(v)}};
            // The cost repeats the unit value, so quantity times cost goes past the limit on the
            // same line as quantity times price.
            if (custo) c.push_back({"pcusto", C(v)});
            insere(tabela, c);
        }
    }
    // The parameters a dialog of each kind would hand over for the fixture's rows.
    static Parametros parametros(Dialogo d) {
        // These values have to match the rows the test inserts: the period holds their 10/12/2026,
        // key 1 is the service group and subgroup, and field 1 with "ABC" is the orders' campo1. A
        // value that matches nothing would give an empty message instead of a preview.
        Parametros p;
        p.dataInicial = QStringLiteral("01/12/2026");
        p.dataFinal = QStringLiteral("31/12/2026");
        p.chave = p.chaveSubgrupo = 1;
        p.cidade = S("SÃO PAULO");
        p.campo = 1;
        p.rotuloCampo = QStringLiteral("Placa");
        p.valorCampo = QStringLiteral("ABC");
        p.mes = 12;
        p.dias = 30;
        // These are the codes a user types, not the row ids: service 30 has id 1, supplier 40 has
        // id 1 and order 501 has id 1.
        switch (d) {
            case Dialogo::DatasCliente:
            case Dialogo::TelaCliente:
            case Dialogo::DatasClienteCampoOS:
            case Dialogo::DatasClienteNomeCampoOS: p.codigo = QStringLiteral("12"); break;
            case Dialogo::DatasVendedor: p.codigo = QStringLiteral("5"); break;
            case Dialogo::DatasFornecedor: p.codigo = QStringLiteral("40"); break;
            // The code goes right-aligned in 15 characters, 14 spaces and then the 1.
            case Dialogo::DatasProduto: p.codigo = QStringLiteral("1").rightJustified(15); break;
            case Dialogo::DatasServico: p.codigo = QStringLiteral("30"); break;
            case Dialogo::TelaCodigoVenda: p.codigo = QStringLiteral("101"); break;
            case Dialogo::TelaCodigoOrdemServicos: p.codigo = QStringLiteral("501"); break;
            // The other kinds keep the codigo a new Parametros starts with.
            default: break;
        }
        return p;
    }
};

// Fills the tables the families read, runs the three printouts and then each registered key of
// each dialog without a screen, and checks the collected results only at the end, so one bad
// report does not hide the others.
TEST_F(LinhasAcimaDoLimite, EveryReportOverThemOpensWithoutTheEnginesError) {
    exec("INSERT INTO grupos_servicos (id_grupo_servicos, descricao) VALUES (1, 'OFICINA')");
    exec(
        "INSERT INTO subgrupos_servicos (id_subgrupo_servicos, id_grupo_servicos, descricao) "
        "VALUES (1, 1, 'MOTOR')");
    // The codes come out as 30 and 31. Both ids are needed because linhas points an order's two
    // service lines at 1 and 2, and parametros asks for code 30.
    for (auto [id, descricao] : {std::pair{1, "MÃO DE OBRA"}, {2, "REVISÃO"}})
        insere("servicos", {{"id_servico", id},
                            {"codigo", id + 29},
                            {"descricao", S(descricao)},
                            {"unidade", S("HR")},
                            {"id_grupo_servicos", 1},
                            {"id_subgrupo_servicos", 1}});
    exec("INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (1, 40, 'DISTRIBUIDORA')");
    // The stock itself goes past the limit, 1.5 times the large value both at cost and at sale
    // price. The quantity also stays under the minimum of 5.
    db::Query::execute(
        QStringLiteral("UPDATE produtos SET ativo_inativo = 'A', quantidade = 1.5, pcusto = :v, "
                       "pvenda = :v, estoque_minimo = 5 WHERE id_produto = 1"),
        {{QStringLiteral("v"), C(kAcima)}});
    exec(
        "UPDATE produtos SET ativo_inativo = 'A', quantidade = 2, pcusto = 10.25, pvenda = 20 "
        "WHERE id_produto = 2");

    // A finished and an open sale, discounted, of a customer and a seller.
    for (auto [id, situacao] : {std::pair{1, "F"}, {2, "A"}}) {
        venda({.id = id,
               .situacao = situacao,
               .descrp = "R",
               .desconto = "5",
               .cliente = 7,
               .vendedor = 3});
        // The last argument fills pcusto too, which the sale's lines have.
        linhas("itens_vendas", "id_item_venda", "id_venda", id, "id_produto", "valor_unitario",
               true);
    }
    // A finished and an open service order, both kinds of lines discounted, a field filled.
    for (auto [id, situacao] : {std::pair{1, "F"}, {2, "A"}}) {
        // The order's code is its id plus 500, so the finished one is the 501 parametros asks for.
        // Only that one gets a data_finalizacao; the open one stores null.
        insere("ordens_servicos",
               {{"id_ordem_servicos", id},
                {"codigo", id + 500},
                {"data", test::D("10/12/2026")},
                {"prazo", test::D("15/12/2026")},
                {"data_finalizacao",
                 *situacao == 'F' ? db::Value(test::D("10/12/2026")) : db::Value()},
                {"situacao", S(situacao)},
                {"forma_pagamento", S("V")},
                {"descrpp", S("R")},
                {"descontop", C("5")},
                {"descrps", S("R")},
                {"descontos", C("5")},
                {"campo1", S("ABC")},
                {"id_cliente", 7},
                {"id_vendedor", 3}});
        linhas("produtos_ordens_servicos", "id_produto_ordem_servicos", "id_ordem_servicos", id,
               "id_produto", "valor_unitario", true);
        // Service lines name their item in id_servico and are written without a cost.
        linhas("servicos_ordens_servicos", "id_servico_ordem_servicos", "id_ordem_servicos", id,
               "id_servico");
    }
    insere("vendas_consignadas", {{"id_venda_consignada", 1},
                                  {"codigo", 1},
                                  {"data", test::D("10/12/2026")},
                                  {"prazo", test::D("20/12/2026")},
                                  {"situacao", S("A")},
                                  {"id_cliente", 7},
                                  {"id_vendedor", 3}});
    linhas("itens_vendas_consignadas", "id_item_venda_consignada", "id_venda_consignada", 1);
    insere("pedidos_compras", {{"id_pedido_compra", 1},
                               {"codigo", 1},
                               {"data", test::D("10/12/2026")},
                               {"prazo_entrega", test::D("20/12/2026")},
                               {"situacao", S("A")},
                               {"id_fornecedor", 1}});
    linhas("itens_pedidos_compras", "id_item_pedido_compra", "id_pedido_compra", 1);

    // The printouts of one document, run as routines of the road.
    relatorio::RegistraRotina(QStringLiteral("Comprovante da venda"),
                              [](const Parametros&, const relatorio::Argumentos&) {
                                  // The routine ignores its parameters and prints document 1,
                                  // inserted above; the two routines below do the same with
                                  // theirs.
                                  RelatoriosVendas().GeraComprovanteVenda(1);
                              });
    relatorio::RegistraRotina(QStringLiteral("Venda consignada"),
                              [](const Parametros&, const relatorio::Argumentos&) {
                                  RelatoriosVendasConsignadas().ImprimeVendaConsignada(1);
                              });
    relatorio::RegistraRotina(
        QStringLiteral("Pedido de compra"),
        [](const Parametros&, const relatorio::Argumentos&) { RelatorioPedidoCompra(1); });
    std::vector<std::pair<QString, relatorio::ResultadoSemTela>> rodadas;
    // An exception becomes a failure bearing the report's name and the loop goes on. That run adds
    // nothing to rodadas, so the checks below see only runs that returned.
    auto roda = [&](const QString& nome, const std::function<relatorio::ResultadoSemTela()>& f) {
        try {
            rodadas.emplace_back(nome, f());
        } catch (const std::exception& e) {
            ADD_FAILURE() << nome.toStdString() << ": " << e.what();
        }
    };
    for (const char* rotina : {"Comprovante da venda", "Venda consignada", "Pedido de compra"})
        roda(S(rotina), [&] { return relatorio::ExecutaRotinaSemTela(S(rotina)); });
    // Walks the dialogs by number, from 0 to kDialogos - 1, so a kind added within that range is
    // covered without a change here. Keys of families not registered in SetUp are passed over.
    for (int i = 0; i < relatorio::kDialogos; ++i) {
        const Dialogo d = Dialogo(i);
        for (const relatorio::Chave& c : relatorio::Chaves(d))
            if (relatorio::RotinaRegistrada(QLatin1String(c.rotina)))
                roda(QLatin1String(c.chave), [&] {
                    return relatorio::ExecutaSemTela(d, QLatin1String(c.chave), parametros(d));
                });
    }
    int previas = 0;
    for (const auto& [nome, r] : rodadas) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_TRUE(r.executou);
        // A run must end in exactly one preview or say something. No preview and no message fails,
        // and so do two previews without a message.
        EXPECT_TRUE(r.previas == 1 || !r.mensagens.isEmpty());
        // An engine error shown as a message would satisfy the check above, so the text is
        // searched too, in either case of letters.
        for (const QString& m : r.mensagens)
            EXPECT_FALSE(m.contains(QLatin1String("overflow"), Qt::CaseInsensitive))
                << m.toStdString();
        previas += r.previas;
    }
    // Guards against passing on too little: with few keys registered the loop above would have
    // almost nothing to check.
    EXPECT_GT(rodadas.size(), 100u);
    // Empty messages alone would pass the checks of each run, so more than 100 previews must have
    // opened over the inserted rows.
    EXPECT_GT(previas, 100);
}

}  // namespace
