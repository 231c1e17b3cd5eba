/*
 * Checks the quote and consignment reports by inserting a few rows, running a printout or a list,
 * and reading the preview by item name, column or text line. The fixture registers both report
 * groups, and its helpers insert rows from structs whose defaults describe an open document of
 * December 2026. Single printouts go through the report classes or the prompts, while lists are
 * started by key. Refusals are read from the recorded dialogs or from the messages a list returns.
 * Expected sums follow from the inserted amounts, so changing a row means changing the texts that
 * depend on it.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "reports/road/Relatorio.h"
#include "reports/sales_stock/uPreparaImpressao.h"
#include "reports/sales_stock/uRelatoriosOrcamentosVendas.h"
#include "reports/sales_stock/uRelatoriosVendasConsignadas.h"
#include "tests/reports/Previa.h"
#include "tests/reports/Recibos.h"

using namespace test;
using relatorio::Dialogo;

namespace {

// One quote row, by default an open one without customer, seller or sale. References left at 0 and
// texts left at nullptr are stored as null, so a test names just the fields it cares about.
// Designated initializers must follow the order of these fields.
struct Orcamento {
    qint64 id = 1, codigo = 301;
    const char* data = "2026-12-10";
    const char* validade = "2026-12-20";
    const char* situacao = "A";
    // P makes desconto a percentage of the quote's total, R an amount of money.
    const char* descrp = "P";
    const char* desconto = "0";
    const char* total = "0";
    qint64 cliente = 0, vendedor = 0, venda = 0;
    const char* observacoes = nullptr;
    const char* condicoes = nullptr;
};

// One consignment row, open and unlinked by default. A test that moves data to another month
// leaves prazo in December, so the lists by date and by deadline can pick different rows.
struct Consignada {
    qint64 id = 1, codigo = 501;
    const char* data = "2026-12-10";
    const char* prazo = "2026-12-20";
    const char* situacao = "A";
    const char* total = "0";
    qint64 cliente = 0, vendedor = 0, venda = 0;
};

// The sale receipts' ground (customer 7 code 12, seller 3 code 5, products 1 and 2) with the
// quote and consignment printouts and lists registered.
class Orcamentos : public RecibosTeste {
protected:
    // The routines are cleared before registering, so the keys found are those of these two
    // groups, whatever was registered earlier.
    void SetUp() override {
        RecibosTeste::SetUp();
        relatorio::LimpaRotinas();
        RegistraRelatoriosOrcamentosVendas();
        RegistraRelatoriosVendasConsignadas();
    }
    // Undoes SetUp in reverse order, so that no registered routine passes to the next test.
    void TearDown() override {
        relatorio::LimpaRotinas();
        RecibosTeste::TearDown();
    }
    // 0 stands for no reference, which holds as long as no row uses id 0.
    static db::Value nulo(qint64 x) { return x ? db::Value(x) : db::Value(); }
    // nullptr becomes a null column, while an empty string stays an empty text. Inside the fixture
    // this name hides the namespace's function, which is why the tests write test::texto in full
    // to read a printed item.
    static db::Value texto(const char* t) {
        return t ? db::Value(QString::fromUtf8(t)) : db::Value();
    }
    // Stores the total as given and adds no lines, so the two need not agree; some tests rely on
    // that difference.
    static void orcamento(const Orcamento& o) {
        insere("orcamentos_vendas",
               {{"id_orcamento_venda", o.id},
                {"codigo", o.codigo},
                {"data", QDate::fromString(QLatin1String(o.data), Qt::ISODate)},
                {"validade", QDate::fromString(QLatin1String(o.validade), Qt::ISODate)},
                {"situacao", texto(o.situacao)},
                {"descrp", texto(o.descrp)},
                {"desconto", C(o.desconto)},
                {"total", C(o.total)},
                {"id_cliente", nulo(o.cliente)},
                {"id_vendedor", nulo(o.vendedor)},
                {"id_venda", nulo(o.venda)},
                {"observacoes", texto(o.observacoes)},
                {"condicoes_pagamento", texto(o.condicoes)}});
    }
    // Amounts are decimal texts with a point, such as "1.5". v is the price of one unit, and the
    // value of the line is not stored.
    static void linhaOrcamento(qint64 orc, qint64 id, qint64 produto, const char* q,
                               const char* v) {
        insere("produtos_orcamentos_vendas", {{"id_produto_orcamento_venda", id},
                                              {"id_orcamento_venda", orc},
                                              {"id_produto", produto},
                                              {"quantidade", C(q)},
                                              {"valor", C(v)}});
    }
    static void consignada(const Consignada& c) {
        insere("vendas_consignadas",
               {{"id_venda_consignada", c.id},
                {"codigo", c.codigo},
                {"data", QDate::fromString(QLatin1String(c.data), Qt::ISODate)},
                {"prazo", QDate::fromString(QLatin1String(c.prazo), Qt::ISODate)},
                {"situacao", texto(c.situacao)},
                {"total", C(c.total)},
                {"id_cliente", nulo(c.cliente)},
                {"id_vendedor", nulo(c.vendedor)},
                {"id_venda", nulo(c.venda)}});
    }
    // The tests number id across all consignments, not from 1 within each.
    static void itemConsignado(qint64 vc, qint64 id, qint64 produto, const char* q, const char* v) {
        insere("itens_vendas_consignadas", {{"id_item_venda_consignada", id},
                                            {"id_venda_consignada", vc},
                                            {"id_produto", produto},
                                            {"quantidade", C(q)},
                                            {"valor_unitario", C(v)}});
    }
    // The value is written unchecked, so a test can also ask for a size that does not exist.
    void tamanhoOrcamento(const char* valor) {
        banco.folder().write(
            QStringLiteral("configimp.INI"),
            QByteArray("[ORCAMENTO_VENDA]\r\nTAMANHO_IMPRESSAO_ORC=") + valor + "\r\n");
    }
    // Sets the size before every printout, so no call depends on the one before it. The preview
    // comes back empty when the report refuses or prints nothing.
    report::PreparedReport imprimeOrcamento(qint64 id, const char* tam) {
        tamanhoOrcamento(tam);
        return previa([&] { RelatoriosOrcamentosVendas().GeraOrcamentoVenda(id); });
    }
    report::PreparedReport imprimeConsignada(qint64 id) {
        return previa([&] { RelatoriosVendasConsignadas().ImprimeVendaConsignada(id); });
    }
    // A quote of 200,00 in two lines, with the customer, the seller, notes and terms.
    void orcamentoCompleto(const char* descrp, const char* desconto) {
        // The lines give 1.5 x 100 + 2 x 25 = 200,00 over 3.5 units. The stored total stays at
        // "0", so a printed 200,00 can come only from the lines.
        Orcamento o;
        o.descrp = descrp, o.desconto = desconto, o.cliente = 7, o.vendedor = 3;
        o.observacoes = "Entrega em até 5 dias úteis.";
        o.condicoes = "50% na aprovação e o restante na entrega.";
        orcamento(o);
        linhaOrcamento(1, 1, 1, "1.5", "100");
        linhaOrcamento(1, 2, 2, "2", "25");
    }
    // Stands in for what the user would enter in a dialog. The dates may stay empty when roda is
    // given them itself. codigo is the code of the customer or seller, not the id, so customer 7
    // is asked for as "12".
    static relatorio::Parametros periodo(const char* de, const char* ate, const char* codigo = "",
                                         const char* nome = "") {
        relatorio::Parametros p;
        p.dataInicial = QLatin1String(de);
        p.dataFinal = QLatin1String(ate);
        p.codigo = QLatin1String(codigo);
        p.nome = QString::fromUtf8(nome);
        return p;
    }
};

}  // namespace

// The three total lines of every size from the lines' sum, whatever the stored total says.
TEST_F(Orcamentos, TotalsFollowTheLinesAndTheDiscount) {
    // Each case gives the kind of discount, the discount and the size, then the three expected
    // lines. 10 percent of 200,00 takes off 20,00 and leaves 180,00; a fixed 15 leaves 185,00.
    // Without a discount the second and third lines are empty.
    struct Caso {
        const char *descrp, *desconto, *tamanho, *t1, *t2, *t3;
    } casos[] = {
        {"P", "10", "A4", "Valor Total do Orçamento de Venda:R$ 200,00",
         "Valor dos Descontos:R$ 20,00",
         "Valor Total do Orçamento de Venda com Desconto:R$ 180,00"},
        {"R", "15", "8M", "Valor Total:R$ 200,00", "Valor dos Descontos:R$ 15,00",
         "Valor Total com Desconto:R$ 185,00"},
        {"R", "15", "48", "Valor Total do Orçamento:R$ 200,00", "Valor dos Descontos:R$ 15,00",
         "V.Total do Orçamento com Desconto:R$ 185,00"},
        {"P", "0", "40", "Valor Total Orçamento:R$ 200,00", "", ""},
        {"P", "0", "A5", "Valor Total do Orçamento de Venda:R$ 200,00", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tamanho);
        db::Query::execute(QStringLiteral("DELETE FROM produtos_orcamentos_vendas"));
        db::Query::execute(QStringLiteral("DELETE FROM orcamentos_vendas"));
        Orcamento o;
        // 999 would show up in the printed lines if the stored total were used in place of 2 x
        // 100.
        o.descrp = c.descrp, o.desconto = c.desconto, o.total = "999";
        orcamento(o);
        linhaOrcamento(1, 1, 1, "2", "100");
        const report::PreparedReport r = imprimeOrcamento(1, c.tamanho);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(test::texto(r, "lbTotal1"), S(c.t1));
        EXPECT_EQ(test::texto(r, "lbTotal2"), S(c.t2));
        EXPECT_EQ(test::texto(r, "lbTotal3"), S(c.t3));
    }
}

// The quantity total in the configured decimals; the setting that turns it off.
TEST_F(Orcamentos, QuantityTotalAndSettings) {
    orcamentoCompleto("P", "0");
    // Set here so that the two decimals of 3,50 do not hang on a default; the figure itself is 1.5
    // + 2.
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 2;
    exec("UPDATE configuracoes_orcamentos_vendas SET totalizar_quantidade = 'S'");
    EXPECT_EQ(test::texto(imprimeOrcamento(1, "A4"), "mQuantidadeTotal"),
              S("Quantidade Total de Itens: 3,50"));
    exec("UPDATE configuracoes_orcamentos_vendas SET totalizar_quantidade = 'N'");
    EXPECT_EQ(test::texto(imprimeOrcamento(1, "A4"), "mQuantidadeTotal"), QString());
}

// A size outside the five (case counts) prints nothing and says nothing; a missing or cancelled
// quote is refused with its message.
TEST_F(Orcamentos, RefusalsAndUnknownSizes) {
    orcamentoCompleto("P", "0");
    // The quote itself can be printed, so an empty preview comes from the size alone.
    for (const char* tam : {"a4", "", "80"}) {
        // A dialog left from an earlier pass would fail the check for silence below.
        dialogos.clear();
        EXPECT_TRUE(imprimeOrcamento(1, tam).isEmpty()) << tam;
        EXPECT_TRUE(dialogos.texts().isEmpty()) << tam;
    }
    // From here on the size is a valid one, so the refusal has to come from the quote.
    EXPECT_TRUE(imprimeOrcamento(99, "A4").isEmpty());
    EXPECT_EQ(dialogos.lastText(),
              S("O orçamento de venda não foi encontrado, tente outro código."));
    exec("UPDATE orcamentos_vendas SET situacao = 'C'");
    EXPECT_TRUE(imprimeOrcamento(1, "A4").isEmpty());
    EXPECT_EQ(dialogos.lastText(), S("O orçamento de venda está cancelado, um orçamento de venda "
                                     "cancelado não pode ser impresso."));
}

// The text pages of one quote, line by line, as the text-mode printer gets them; nothing
// written back.
TEST_F(Orcamentos, TextPagesMatchTheirGoldenText) {
    orcamentoCompleto("P", "10");
    exec(
        "UPDATE configuracoes_orcamentos_vendas SET totalizar_quantidade = 'S', "
        "imprimir_assinatura = 'S', imprimir_observacao_fixa = 'S', "
        "observacao_fixa = 'Preços válidos até a data de validade.'");
    // Both widths print the same rows under the same settings, each against its own file,
    // orcamento48.txt or orcamento40.txt.
    for (const char* tam : {"48", "40"}) {
        const QStringList linhas = report::textLines(imprimeOrcamento(1, tam));
        // Being set is enough here, even to an empty value. The actual lines are shown and the
        // comparison below still runs.
        if (qEnvironmentVariableIsSet("CORVANE_MOSTRA_GOLDEN"))
            std::cout << linhas.join('\n').toStdString() << "\n=====\n";
        EXPECT_EQ(linhas, golden(QStringLiteral("orcamento%1.txt").arg(QLatin1String(tam))));
    }
    // The text pages print the name without its accent, as JOAO; the customer's row must keep its
    // own spelling.
    EXPECT_EQ(db::Query("SELECT nome FROM clientes WHERE id_cliente = 7").scalar().toString(),
              S("JOÃO DA SILVA"));
}

// A quote turned into a sale names the sale on the page and the roll while the sale exists;
// the text pages never do. Without a customer the page keeps the signature the setting asks.
TEST_F(Orcamentos, TurnedIntoSaleLineAndNoCustomer) {
    Orcamento o;
    // State T does not stop this direct call, although the prompt refuses such a quote, as
    // PrintPrompts shows. This quote has neither lines nor a customer and still prints.
    o.situacao = "T", o.venda = 1;
    orcamento(o);
    // The default sale is the one that o.venda = 1 points to, and 101 is its code.
    venda(Venda{});
    exec("UPDATE configuracoes_orcamentos_vendas SET imprimir_assinatura = 'S'");
    for (const char* tam : {"A4", "8M"}) {
        const report::PreparedReport r = imprimeOrcamento(1, tam);
        EXPECT_EQ(test::texto(r, "lbTransformado"), S("Transformado em Venda, código:101")) << tam;
        EXPECT_TRUE(r.named(0, QStringLiteral("lbCNPJ")).empty()) << tam;
    }
    EXPECT_FALSE(report::textLines(imprimeOrcamento(1, "48")).join('\n').contains("Transformado"));
    // The quote is still in state T, so the missing line shows that the state alone is not enough:
    // there must be a sale row to name.
    exec("DELETE FROM vendas");
    EXPECT_EQ(test::texto(imprimeOrcamento(1, "A4"), "lbTransformado"), QString());
}

// The text page's quote block keeps its rows by the customer and the setting: code and name
// only, or no customer at all (and then no closing signature band).
TEST_F(Orcamentos, TextPageCustomerBlock) {
    orcamentoCompleto("P", "0");
    exec(
        "UPDATE configuracoes_orcamentos_vendas SET imprimir_so_codigo_nome_cliente = 'S', "
        "imprimir_assinatura = 'S'");
    QStringList l = report::textLines(imprimeOrcamento(1, "40"));
    // indexOf compares whole lines, so the spacing and the unaccented name are checked too.
    int i = int(l.indexOf(QStringLiteral("Cliente:12/JOAO DA SILVA")));
    // A missing line gives -1, and the reads at i + 1 would then look at the wrong place, so the
    // test stops here.
    ASSERT_GT(i, 0);
    // The dashed rule directly after the name shows that no other customer row was printed in
    // between.
    EXPECT_TRUE(l.at(i + 1).startsWith(QLatin1String("-----")));
    EXPECT_EQ(l.filter(QStringLiteral("CPF/CNPJ")).size(), 0);
    EXPECT_EQ(l.last().trimmed(), QStringLiteral("JOAO DA SILVA"));

    // The same quote loses its customer while both settings stay on. The block now ends with the
    // seller, and the rule and the product heading follow at once.
    exec("UPDATE orcamentos_vendas SET id_cliente = NULL");
    l = report::textLines(imprimeOrcamento(1, "40"));
    i = int(l.indexOf(QStringLiteral("Vendedor:5    / ANA PAULA")));
    ASSERT_GT(i, 0);
    EXPECT_TRUE(l.at(i + 1).startsWith(QLatin1String("-----")));
    EXPECT_EQ(l.at(i + 2).trimmed(), QStringLiteral("PRODUTOS"));
    EXPECT_EQ(l.filter(QStringLiteral("Cliente:")).size(), 0);
    // The signature rule is 2 spaces and 38 dashes, filling the 40 columns.
    EXPECT_FALSE(l.contains(QString(2, QLatin1Char(' ')) + QString(38, QLatin1Char('-'))));
}

// The lists: issue or validity date, the three sums, the deleted sale, the customer's own.
TEST_F(Orcamentos, QuoteListsByIssueOrValidity) {
    // The two quotes of 31 December have ids and codes in opposite order, id 1 with 302 and id 2
    // with 301, so a list sorted by id would show. No quote here has lines, so the sums come from
    // the stored totals.
    orcamento({.id = 1,
               .codigo = 302,
               .data = "2026-12-31",
               .validade = "2027-01-10",
               .total = "100",
               .cliente = 7});
    orcamento({.id = 2,
               .codigo = 301,
               .data = "2026-12-31",
               .validade = "2027-01-10",
               .situacao = "C",
               .total = "50"});
    // Issued in November but valid until 5 December, so the lists by issue and by validity treat
    // it differently. No sale 77 is inserted.
    orcamento({.id = 3,
               .codigo = 303,
               .data = "2026-11-20",
               .validade = "2026-12-05",
               .situacao = "T",
               .total = "30",
               .cliente = 7,
               .venda = 77});
    const auto data = roda("OrcamentosDataI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(coluna(data.previa, "mCODIGO"), QStringList({"301", "302"}));
    EXPECT_EQ(test::texto(data.previa, "lbTitulo"),
              S("Relatório de Orçamentos de Vendas I (Ordenado/Filtrado por Data de Emissão)"));
    const auto validade = roda("OrcamentosValidadeI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(coluna(validade.previa, "mCODIGO"), QStringList({"303"}));

    // Starting in November brings in all three quotes, one in each state, so each sum is the total
    // of a single quote.
    const auto todos = roda("OrcamentosDataI", "01/11/2026", "31/12/2026");
    EXPECT_EQ(test::texto(todos.previa, "lbTotalA"),
              S("Valor Total de Orçamentos de Vendas em Aberto:R$ 100,00"));
    EXPECT_EQ(test::texto(todos.previa, "lbTotalC"),
              S("Valor Total de Orçamentos de Vendas Cancelados:R$ 50,00"));
    EXPECT_EQ(test::texto(todos.previa, "lbTotalT"),
              S("Valor Total de Orçamentos de Vendas Transformados em Vendas:R$ 30,00"));
    // The row stays in the list with an empty sale code, so a quote is not dropped along with its
    // sale.
    const auto transformados = roda("OrcamentosTransformadosDataI", "01/11/2026", "31/12/2026");
    EXPECT_EQ(coluna(transformados.previa, "mCODIGO_VENDA"), QStringList({""}));

    // The cancelled quote 301 is valid until 10 January, so a December list by validity finds
    // nothing and answers with a message.
    const auto cancelados = roda("OrcamentosCanceladosValidadeI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(
        cancelados.mensagens,
        QStringList({S("Nenhum orçamento de venda cancelado foi encontrado nesse período.")}));
    // 303 of November comes before 302 of December, so the date ranks above the code. 301 has no
    // customer and is left out.
    const auto cliente = roda("OrcamentosUmClienteData", "01/11/2026", "31/12/2026",
                              Dialogo::DatasCliente, periodo("", "", "12", "JOÃO DA SILVA"));
    EXPECT_EQ(coluna(cliente.previa, "mCODIGO"), QStringList({"303", "302"}));
    EXPECT_EQ(test::texto(cliente.previa, "lbCliente"), S("Cliente: 12/JOÃO DA SILVA"));
    const auto abertos = roda("OrcamentosAbertosUmClienteData", "01/11/2026", "31/12/2026",
                              Dialogo::DatasCliente, periodo("", "", "12", "JOÃO DA SILVA"));
    EXPECT_EQ(test::texto(abertos.previa, "lbTotal"),
              S("Valor Total de Orçamentos de Vendas em Aberto:R$ 100,00"));
}

// The consignment printout: open ones only; no seller, no "Vendedor:"; the quantity total.
TEST_F(Orcamentos, ConsignmentPrintout) {
    // The total stays at "0", so the 21,50 below must come from the items: 2 x 10 + 0.5 x 3.
    consignada({.cliente = 7});
    itemConsignado(1, 1, 1, "2", "10");
    itemConsignado(1, 2, 2, "0.5", "3");
    AmbDecimais().AMB_CasasDecimais_ProdutoQuantidade = 2;
    exec(
        "UPDATE configuracoes_vendas_consignada SET totalizar_quantidade = 'S', "
        "imprimir_assinatura = 'S'");
    const report::PreparedReport r = imprimeConsignada(1);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(test::texto(r, "mQuantidadeTotal"), S("Quantidade Total de Itens: 2,50"));
    EXPECT_EQ(test::texto(r, "lbTotal1"), S("Valor Total: R$ 21,50"));
    EXPECT_TRUE(r.named(0, QStringLiteral("lbVendedor")).empty());
    EXPECT_EQ(test::texto(r, "mNomeAssinatura"), S("JOÃO DA SILVA"));

    struct Caso {
        const char *situacao, *mensagem;
    } casos[] = {{"T",
                  "A venda consignada foi transformada em venda, vendas consignadas "
                  "transformadas em venda não podem ser impressas."},
                 {"C",
                  "A venda consiganda está cancelada, uma venda consiganda cancelada não "
                  "pode ser impressa."}};
    // One consignment is moved through the states, so nothing but situacao can cause the refusal.
    for (const Caso& c : casos) {
        db::Query::execute(QStringLiteral("UPDATE vendas_consignadas SET situacao = :s"),
                           {{QStringLiteral("s"), QString::fromLatin1(c.situacao)}});
        EXPECT_TRUE(imprimeConsignada(1).isEmpty());
        EXPECT_EQ(dialogos.lastText(), S(c.mensagem));
    }
    EXPECT_TRUE(imprimeConsignada(9).isEmpty());
    EXPECT_EQ(dialogos.lastText(), S("A venda consignada não foi encontrada, tente outro código."));
}

// The lists by date or deadline with their sums; the seller's never shows a consignment
// without seller; the customer's open ones print two to a line.
TEST_F(Orcamentos, ConsignmentLists) {
    // Consignments 1, 4 and 5 are open and add up to 100 + 20 + 30 = 150,00. Only 1 and 3 have a
    // seller.
    consignada({.id = 1, .codigo = 501, .total = "100", .cliente = 7, .vendedor = 3});
    consignada({.id = 2, .codigo = 502, .situacao = "C", .total = "40", .cliente = 7});
    // The date moves to November while prazo keeps its default of 20 December, so 503 is in the
    // deadline list and missing from the list by date.
    consignada({.id = 3,
                .codigo = 503,
                .data = "2026-11-01",
                .situacao = "T",
                .total = "60",
                .cliente = 7,
                .vendedor = 3});
    consignada({.id = 4, .codigo = 504, .total = "20", .cliente = 7});
    consignada({.id = 5, .codigo = 505, .total = "30", .cliente = 7});
    const auto todas = roda("VendasConsignadasPrazoI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(coluna(todas.previa, "mCODIGO"), QStringList({"501", "502", "503", "504", "505"}));
    EXPECT_EQ(test::texto(todas.previa, "lbTotalAbertas"),
              S("Valor Total de Vendas Consignadas em Aberto: R$ 150,00"));
    EXPECT_EQ(test::texto(todas.previa, "lbTotalCanceladas"),
              S("Valor Total de Vendas Consignadas Canceladas: R$ 40,00"));
    EXPECT_EQ(test::texto(todas.previa, "lbTotalTransformadas"),
              S("Valor Total de Vendas Consignadas Transformadas em Vendas: R$ 60,00"));
    EXPECT_EQ(coluna(roda("VendasConsignadasDataI", "01/12/2026", "31/12/2026").previa, "mCODIGO"),
              QStringList({"501", "502", "504", "505"}));

    // Over the whole year the seller has 503 of 1 November and then 501 of 10 December, in order
    // of date and not of code.
    const auto vendedor = roda("VendasConsignadasUmVendedorDataI", "01/01/2026", "31/12/2026",
                               Dialogo::DatasVendedor, periodo("", "", "5", "ANA PAULA"));
    EXPECT_EQ(coluna(vendedor.previa, "mCODIGO"), QStringList({"503", "501"}));
    EXPECT_EQ(test::texto(vendedor.previa, "lbVendedor"), S("Vendedor: 5/ANA PAULA"));
    // 502 is the one cancelled consignment and has no seller, so the seller's list of cancelled
    // ones is empty.
    const auto canceladas = roda("VendasConsignadasUmVendedorCPrazoI", "01/01/2026", "31/12/2026",
                                 Dialogo::DatasVendedor, periodo("", "", "5", "ANA PAULA"));
    EXPECT_EQ(
        canceladas.mensagens,
        QStringList({S("Nenhuma venda consignada cancelada período feita para esse vendedor.")}));

    const auto abertas = roda("VendasConsignadasUmClienteADataI", "01/12/2026", "31/12/2026",
                              Dialogo::DatasCliente, periodo("", "", "12", "JOÃO DA SILVA"));
    // One page is required first because the positions below are read from page 0 only.
    ASSERT_EQ(abertas.previa.pageCount(), 1);
    EXPECT_EQ(coluna(abertas.previa, "mCODIGO"), QStringList({"501", "504", "505"}));
    // The set keeps each horizontal position once. Three codes at two positions mean that two
    // share a line and the third starts another.
    std::set<double> colunas;
    for (const report::Item* i : abertas.previa.named(0, QStringLiteral("mCODIGO")))
        colunas.insert(i->rect.x());
    EXPECT_EQ(colunas.size(), 2u);
    EXPECT_EQ(test::texto(abertas.previa, "lbTotal"),
              S("Valor Total de Vendas Consignadas: R$ 150,00"));
}

// The products of open consignments: cancelled and turned ones left out; two lines of one
// product give two rows, and one summary row with the sums and their average; quantity 0
// averages 0; the two empty messages.
TEST_F(Orcamentos, ConsignedProductsBuiltInMemory) {
    // Nothing has been inserted yet. The summary that follows runs with an open consignment that
    // has no items, which must count as empty too.
    EXPECT_EQ(roda("ProdutosConsignadosDataI", "01/12/2026", "31/12/2026").mensagens,
              QStringList({S("Nenhum produto em consignação nesse perído.")}));
    consignada({.id = 1, .codigo = 501, .cliente = 7});
    EXPECT_EQ(roda("ResumoProdutosConsignadosDataI", "01/12/2026", "31/12/2026").mensagens,
              QStringList({S("Nenhum produto em consignação nesse período.")}));
    consignada({.id = 2, .codigo = 502, .data = "2026-12-11"});
    consignada({.id = 3, .codigo = 503, .situacao = "C"});
    consignada({.id = 4, .codigo = 504, .situacao = "T"});
    itemConsignado(1, 1, 1, "2", "10");
    itemConsignado(1, 2, 2, "0", "5");
    itemConsignado(2, 3, 1, "1", "13");
    // This item and the next belong to the cancelled and the turned consignment. Counting either
    // would add 9,00 to the totals below.
    itemConsignado(3, 4, 1, "9", "1");
    itemConsignado(4, 5, 2, "9", "1");
    // Items 1 to 3 give 2 x 10 + 0 x 5 + 1 x 13 = 33,00, and the item with quantity 0 still gets
    // its row.
    const auto lista = roda("ProdutosConsignadosDataI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(coluna(lista.previa, "mCODIGO_VENDA_CONSIGNADA"), QStringList({"501", "501", "502"}));
    EXPECT_EQ(test::texto(lista.previa, "lbTotal"),
              S("Valor Total dos Produtos em Consignação: R$ 33,00"));
    // Product 1 has 2 units at 10 and 1 at 13, so its average is 33,00 / 3 = 11,00, where the
    // plain mean of the two prices would be 11,50. Product 2 has no units, and its average must be
    // 0,00 instead of a division by zero.
    const auto resumo = roda("ResumoProdutosConsignadosDataI", "01/12/2026", "31/12/2026");
    QStringList codigos = coluna(resumo.previa, "mCODIGO_PRODUTO");
    for (QString& c : codigos) c = c.trimmed();
    EXPECT_EQ(codigos, QStringList({"1", "2"}));
    EXPECT_EQ(coluna(resumo.previa, "mVALOR_TOTAL"), QStringList({"R$ 33,00", "R$ 0,00"}));
    EXPECT_EQ(coluna(resumo.previa, "mVALOR_UNITARIO_MEDIO"), QStringList({"R$ 11,00", "R$ 0,00"}));

    // Consignment 2 has no customer, so product 1 keeps only the 2 x 10 of consignment 1.
    const auto cliente =
        roda("ResumoProdutosConsignadosUmClientePrazoI", "01/12/2026", "31/12/2026",
             Dialogo::DatasCliente, periodo("", "", "12", "JOÃO DA SILVA"));
    EXPECT_EQ(coluna(cliente.previa, "mVALOR_TOTAL"), QStringList({"R$ 20,00", "R$ 0,00"}));
    EXPECT_EQ(test::texto(cliente.previa, "lbCliente"), S("Cliente:12/JOÃO DA SILVA"));
}

// The two prompts refuse in the Part's words and print an open document.
TEST_F(Orcamentos, PrintPrompts) {
    orcamento({.situacao = "T"});
    consignada({.situacao = "C"});
    // The prompts are not given a size, so the quote's must be in the settings before the second
    // loop prints.
    tamanhoOrcamento("A4");
    struct Caso {
        TfPreparaImpressao* prompt;
        const char *codigo, *recusa;
    };
    // casos keeps plain pointers to these two prompts, so they have to be declared before it and
    // live through both loops.
    TfPreparaImpressaoOrcamentoVenda orc;
    TfPreparaImpressaoVendaConsignada vc;
    const Caso casos[] = {
        {&orc, "301",
         "O orçamemto de venda de código 301 foi transformado em venda, um orçamento "
         "de venda transformado em venda não pode ser impresso."},
        {&vc, "501",
         "A venda consignada de código 501 está cancelada uma venda consignada "
         "cancelada não pode ser impressa."}};
    for (const Caso& c : casos) {
        c.prompt->edCodigo->setText(QLatin1String(c.codigo));
        c.prompt->btnConfirmarClick();
        EXPECT_EQ(dialogos.lastText(), S(c.recusa));
        // A refusal empties the field, which is why the second loop types the code again.
        EXPECT_TRUE(c.prompt->edCodigo->text().isEmpty());
    }
    exec("UPDATE orcamentos_vendas SET situacao = 'A'");
    exec("UPDATE vendas_consignadas SET situacao = 'A'");
    for (const Caso& c : casos) {
        c.prompt->edCodigo->setText(QLatin1String(c.codigo));
        EXPECT_FALSE(previa([&] { c.prompt->btnConfirmarClick(); }).isEmpty()) << c.codigo;
    }
}

// Every key of the quote and consignment lists prepares its layout with rows: each layout's
// fields are the ones its query gives.
TEST_F(Orcamentos, EveryKeyPreparesWithRows) {
    exec(
        "INSERT INTO clientes (id_cliente, codigo, nome) VALUES (8, 13, "
        "'MERCADO BOM PREÇO COMÉRCIO DE FERRAGENS LTDA')");
    venda(Venda{});
    int id = 0;
    for (const char* s : {"A", "C", "T"})
        for (qint64 cliente : {7, 8}) {
            // Raised before use, so ids run from 1 to 6, one for each state and customer, with
            // codes 301 to 306 and 501 to 506.
            ++id;
            Orcamento o;
            o.id = id, o.codigo = 300 + id, o.situacao = s, o.total = "1234.56";
            o.cliente = cliente, o.vendedor = 3, o.venda = 1;
            orcamento(o);
            Consignada c;
            c.id = id, c.codigo = 500 + id, c.situacao = s, c.total = "1234.56";
            c.cliente = cliente, c.vendedor = 3, c.venda = 1;
            consignada(c);
            // id * 2 and id * 2 + 1 give 2 and 3, then 4 and 5, up to 12 and 13, so no item id
            // repeats.
            itemConsignado(id, id * 2, 1, "1.5", "12.34");
            itemConsignado(id, id * 2 + 1, 2, "3", "0.99");
        }
    // Customer 12 has one quote and one consignment in each state, and the seller has all six, so
    // lists of a single state also find rows. The default dates, 10 and 20 December, put issue,
    // validity and deadline inside the period.
    const relatorio::Parametros cliente =
        periodo("01/12/2026", "31/12/2026", "12", "JOÃO DA SILVA");
    const relatorio::Parametros vendedor = periodo("01/12/2026", "31/12/2026", "5", "ANA PAULA");
    for (Dialogo d : {Dialogo::Datas, Dialogo::DatasCliente, Dialogo::DatasVendedor})
        for (const relatorio::Chave& k : relatorio::Chaves(d)) {
            const QString rotina = QLatin1String(k.rotina);
            // Keys whose routine belongs to neither class are passed over.
            if (!rotina.startsWith(QLatin1String("TfRelatoriosOrcamentosVendas.")) &&
                !rotina.startsWith(QLatin1String("TfRelatoriosVendasConsignadas")))
                continue;
            // The seller's dialog gets the seller's values; the other two share the customer's,
            // dates included.
            const auto r = relatorio::ExecutaSemTela(
                d, QLatin1String(k.chave), d == Dialogo::DatasVendedor ? vendedor : cliente);
            // When a key gives no preview, the messages it returned are added to the failure text.
            EXPECT_EQ(r.previas, 1) << k.chave << " " << r.mensagens.join('|').toStdString();
        }
}
