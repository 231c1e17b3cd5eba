// The purchase-order printout, its reprint prompt and the purchase-order lists over a few
// orders of two suppliers.
#include <QDialog>

#include "core/ambiente/Decimais.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "platform/report/PreviewDialog.h"
#include "reports/purchasing/RelatoriosPedidosCompras.h"
#include "shell/RegistroTelas.h"
#include "tests/reports/Previa.h"
#include "tests/reports/Recibos.h"
#include "tests/reports/VendasPeriodo.h"

using relatorio::Dialogo;
using relatorio::Parametros;
using test::C;
using test::Campos;
using test::insere;

namespace {

// Each test seeds orders through pedido and itemPedido, runs a report, and compares the texts of
// the captured preview by component name. The printout of one order goes through imprime, which
// takes the order id. The lists go through test::roda, which takes the key of a list and a period.
// An order's code is its id plus 500, so a test that mixes up id and code fails instead of passing
// by chance.
class PedidosCompras : public test::VendasPeriodo {
protected:
    // The base fixture goes first, then the rows these reports read. The cost decimals are written
    // before each test because PrintoutTotalsFromRoundedLines changes them, and an ASSERT that
    // returns early there could leave them at 3 for the next test.
    void SetUp() override {
        VendasPeriodo::SetUp();
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = 2;
        // The lists are run by key and routine name, so they must be registered before a test
        // calls test::roda. TearDown empties the registry again.
        RegistraRelatoriosPedidosCompras();
        exec("INSERT INTO bancos (id_banco, codigo, nome) VALUES (1, 1, 'BANCO DO BRASIL')");
        exec(
            "INSERT INTO contas (id_conta, codigo, apelido, id_banco, agencia, conta) VALUES "
            "(1, 1, 'CONTA MOVIMENTO', 1, '1234-5', '98765-0')");
        // Supplier 1 carries city, bank account and pix key, so the printout has something to show
        // in those fields. Supplier 2 below has a code and a name only.
        exec(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao, cnpj, cidade, id_banco, "
            "agencia, cc, pix) VALUES (1, 40, 'DISTRIBUIDORA PARANÁ LTDA', "
            "'12.345.678/0001-90', 'CURITIBA', 1, '0001', '555-1', 'pix@parana.com.br')");
        exec(
            "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (2, 41, 'TINTAS SUL')");
    }
    // Undoes SetUp in reverse order: the registrations go before the base fixture is taken down.
    void TearDown() override {
        LimpaRegistroTelas();
        VendasPeriodo::TearDown();
    }

    // The defaults describe an open order of supplier 1, issued on the 10th, due on the 20th and
    // not yet invoiced, so a test names only what differs. Designated initializers must follow the
    // declaration order, so moving a field breaks the calls that name it. The texts are borrowed
    // pointers and have to stay valid until pedido returns.
    struct Pedido {
        qint64 id;
        const char* situacao = "A";
        const char* forma = nullptr;  // not invoiced
        int dia = 10;                 // issue day of December 2026
        // Days of December 2026, like dia; 0 stores a null date, which is how an order stays not
        // invoiced or not delivered.
        int faturamento = 0, entrega = 0, prazo = 20;
        const char* total = "0";
        qint64 fornecedor = 1;
        // "R" takes the value beside it as an amount in money and "P" as a percentage: a discount
        // of 10 on R$ 200,00 is R$ 20,00 with "P". The same letters serve acreRp.
        const char* descRp = "R";
        const char* desconto = "0";
        const char* acreRp = "R";
        const char* acrescimo = "0";
        const char* entrada = "0";
        int parcelas = 0;
        // A null pointer stores a null and "" stores an empty text; the printout must drop the
        // notes block for both.
        const char* observacoes = nullptr;
    };
    // Writes the order row alone. The stored total is whatever the test gives, with no link to the
    // items, so a test can make the two disagree and see which one a report uses.
    static void pedido(const Pedido& p) {
        // Day 0 becomes a null value instead of an invalid date.
        auto dia = [](int d) { return d ? db::Value(QDate(2026, 12, d)) : db::Value(); };
        auto texto = [](const char* t) {
            return t ? db::Value(QString::fromUtf8(t)) : db::Value();
        };
        // The code is derived from the id, so order 1 prints as 501. The transfer account is
        // filled only when the form starts with T, and the null test comes first because an order
        // not invoiced has no form to look at.
        insere("pedidos_compras",
               Campos{{"id_pedido_compra", p.id},
                      {"codigo", p.id + 500},
                      {"data", dia(p.dia)},
                      {"id_fornecedor", p.fornecedor},
                      {"prazo_entrega", dia(p.prazo)},
                      {"situacao", texto(p.situacao)},
                      {"forma_pagamento", texto(p.forma)},
                      {"numero_parcelas", p.parcelas},
                      {"valor_total", C(p.total)},
                      {"desc_rp", texto(p.descRp)},
                      {"desconto", C(p.desconto)},
                      {"acre_rp", texto(p.acreRp)},
                      {"acrescimo", C(p.acrescimo)},
                      {"data_entrega", dia(p.entrega)},
                      {"entrada", C(p.entrada)},
                      {"data_faturamento", dia(p.faturamento)},
                      {"documento", QStringLiteral("NF-%1").arg(p.id)},
                      {"observacoes", texto(p.observacoes)},
                      {"id_conta", p.forma && *p.forma == 'T' ? db::Value(1) : db::Value()}});
    }
    // Adds one line to an order that the caller has inserted. Quantity and unit value are texts,
    // so a value such as 0.3333 is written in decimal digits rather than as a floating literal.
    static void itemPedido(qint64 pedido, qint64 produto, const char* quantidade,
                           const char* unitario) {
        // The counter is static and runs on from test to test, so the ids stay unique but their
        // values depend on which tests ran before. No expectation should rely on them.
        static qint64 id = 0;
        insere("itens_pedidos_compras", Campos{{"id_item_pedido_compra", ++id},
                                               {"id_pedido_compra", pedido},
                                               {"id_produto", produto},
                                               {"quantidade", C(quantidade)},
                                               {"valor_unitario", C(unitario)}});
    }

    // Runs f and returns the report of the preview it opens, or an empty report when it opens
    // none, which is how the tests recognise a refusal. The handler casts without a check, so the
    // dialog it receives must be a PreviewDialog.
    report::PreparedReport previa(const std::function<void()>& f) {
        report::PreparedReport r;
        dialogos.onModal([&](QDialog& d) { r = static_cast<report::PreviewDialog&>(d).report(); });
        f();
        // The handler holds a reference to the local r, so it must be gone before this function
        // returns; a later dialog would otherwise write to a dead object.
        dialogos.handlers.clear();
        return r;
    }
    // Takes the id of the order, not the code the user types; the prompt is what works from the
    // code.
    report::PreparedReport imprime(qint64 id) {
        return previa([id] { RelatorioPedidoCompra(id); });
    }
    // A component printed several times gives its texts joined by "|", in print order, and one
    // that was not printed gives an empty text. The tests use both to check row order and hidden
    // blocks.
    static QString T(const report::PreparedReport& r, const char* nome) {
        return test::texto(r, nome);
    }
    // Stands for the supplier chosen in the dialog of the one-supplier lists. The name is read as
    // UTF-8 because it may carry accents; the code is plain digits.
    static Parametros fornecedor(const char* codigo, const char* nome) {
        Parametros p;
        p.codigo = QLatin1String(codigo);
        p.nome = QString::fromUtf8(nome);
        return p;
    }
};

}  // namespace

// The totals come from the rounded lines whatever the stored total holds; unit values show the
// cost decimals, line values the unrounded product to cents.
TEST_F(PedidosCompras, PrintoutTotalsFromRoundedLines) {
    // Two units at 100 make 200, and 10 percent off leaves 180. The stored 999 must not appear
    // anywhere.
    pedido({.id = 1,
            .forma = "V",
            .faturamento = 11,
            .total = "999",
            .descRp = "P",
            .desconto = "10"});
    itemPedido(1, 1, "2", "100");
    // Three units at 0.3333 make 0.9999, so the line shows R$ 1,00. The total uses the unit value
    // rounded to the cost decimals: 3 x 0.33 = 0.99 with two, 3 x 0.333 = 0.999, shown as 1,00,
    // with three.
    pedido({.id = 2, .total = "0", .acreRp = "P", .acrescimo = "10"});
    itemPedido(2, 2, "3", "0.3333");
    // Discount and surcharge as amounts, both on one order: 10 - 1.50 + 0.25 = 8.75, against a
    // stored total of 5.
    pedido({.id = 3,
            .total = "5",
            .descRp = "R",
            .desconto = "1.5",
            .acreRp = "R",
            .acrescimo = "0.25"});
    itemPedido(3, 3, "1", "10");

    struct Caso {
        qint64 id;
        int casas;
        const char* unitario;
        const char* linha;
        const char* produtos;
        const char* desconto;
        const char* acrescimo;
        const char* final;
    };
    // Order 2 appears twice with the same rows in the database, so the different totals can come
    // only from the cost decimals. Its 10 percent surcharge shows as R$ 0,10 both times, giving
    // 1,09 and 1,10.
    const Caso casos[] = {
        {1, 2, "R$ 100,00", "R$ 200,00", "R$ 200,00", "R$ 20,00", "R$ 0,00", "R$ 180,00"},
        {2, 2, "R$ 0,33", "R$ 1,00", "R$ 0,99", "R$ 0,00", "R$ 0,10", "R$ 1,09"},
        {2, 3, "R$ 0,333", "R$ 1,00", "R$ 1,00", "R$ 0,00", "R$ 0,10", "R$ 1,10"},
        {3, 2, "R$ 10,00", "R$ 10,00", "R$ 10,00", "R$ 1,50", "R$ 0,25", "R$ 8,75"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.id << " com " << c.casas << " casas");
        // Set before printing, since the report reads the setting while it is being built.
        AmbDecimais().AMB_CasasDecimais_ProdutoPrecoCusto = c.casas;
        const report::PreparedReport r = imprime(c.id);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(T(r, "mValorUnitario"), c.unitario);
        EXPECT_EQ(T(r, "mValorTotalItem"), c.linha);
        // The caption and the value come back as one text with no space between them, so the
        // expected text includes both.
        EXPECT_EQ(T(r, "lbTotal"), S("Valor Total do Pedido de Compra:") + c.produtos);
        EXPECT_EQ(T(r, "lbTotalDescontos"), S("Valor dos Descontos:") + c.desconto);
        EXPECT_EQ(T(r, "lbTotalAcrescimos"), S("Valor dos Acréscimos:") + c.acrescimo);
        EXPECT_EQ(T(r, "lbTotalDescontosAcrescimos"),
                  S("Valor Total do Pedido de Compra com Acréscimos e Descontos:") + c.final);
    }
}

// Each payment form shows its own block only: the cheques by their good-for date and counted,
// the instalments in order, the transfer account; notes only when there are some.
TEST_F(PedidosCompras, PrintoutPaymentBlocks) {
    // The number of instalments is left at 0 here, so the count of 2 expected below has to come
    // from the cheque rows themselves.
    pedido({.id = 1, .forma = "C", .faturamento = 11, .total = "300", .entrada = "50"});
    itemPedido(1, 1, "3", "100");
    // The later cheque is inserted first and has the lower id, so neither insertion order nor id
    // gives the expected sequence. Sorting the dates as printed text would fail too, as 20/01/2027
    // comes before 20/12/2026. The pair modulo and id_modulo ties a cheque to its order.
    insere("cheques_emitidos", Campos{{"id_cheque_emitido", 1},
                                      {"codigo", 1},
                                      {"id_conta", 1},
                                      {"bom_para", test::D("20/01/2027")},
                                      {"valor", C("150")},
                                      {"numero", QStringLiteral("000102")},
                                      {"modulo", QStringLiteral("PCFCH")},
                                      {"id_modulo", 1}});
    insere("cheques_emitidos", Campos{{"id_cheque_emitido", 2},
                                      {"codigo", 2},
                                      {"id_conta", 1},
                                      {"bom_para", test::D("20/12/2026")},
                                      {"valor", C("100")},
                                      {"numero", QStringLiteral("000101")},
                                      {"modulo", QStringLiteral("PCFCH")},
                                      {"id_modulo", 1}});
    const report::PreparedReport cheque = imprime(1);
    EXPECT_EQ(T(cheque, "mFormaPagamento"), "Cheque");
    EXPECT_EQ(T(cheque, "mEntrada"), S("Entrada: R$ 50,00 Número de Cheques:2"));
    EXPECT_EQ(T(cheque, "mBomPara"), "20/12/2026|20/01/2027");
    EXPECT_EQ(T(cheque, "mBancoCheque"), "BANCO DO BRASIL|BANCO DO BRASIL");
    EXPECT_EQ(T(cheque, "mValorCheque"), "R$ 100,00|R$ 150,00");
    // Parts of the instalment, transfer and notes blocks, none of which belong on a cheque order
    // without notes.
    for (const char* oculto :
         {"mEntradaNumeroParcelas", "lbLancamento", "lbContaFaturamento", "lbObservacoes"})
        EXPECT_EQ(T(cheque, oculto), "") << oculto;
    EXPECT_EQ(T(cheque, "mFornecedor"), S("40/DISTRIBUIDORA PARANÁ LTDA"));
    EXPECT_EQ(T(cheque, "mPix"), "pix@parana.com.br");

    pedido({.id = 2,
            .forma = "P",
            .faturamento = 11,
            .total = "100",
            .entrada = "10",
            .parcelas = 2,
            .observacoes = "Entregar pela manhã."});
    itemPedido(2, 1, "1", "100");
    // Instalment 2 goes in before instalment 1, so the expected 701|702 shows that the report
    // sorts them. The down payment of 10 and two instalments of 45 add up to the total of 100.
    for (int n : {2, 1})
        insere("contas_pagar", Campos{{"id_conta_pagar", n},
                                      {"lancamento", 700 + n},
                                      {"numero_parcela", n},
                                      {"data_vencimento", QDate(2027, n, 10)},
                                      {"valor", C("45")},
                                      {"modulo", QStringLiteral("PCFPR")},
                                      {"id_modulo", 2}});
    const report::PreparedReport prazo = imprime(2);
    EXPECT_EQ(T(prazo, "mFormaPagamento"), "Prazo");
    EXPECT_EQ(T(prazo, "mEntradaNumeroParcelas"), S("Entrada: R$ 10,00 Número de Parcelas:2"));
    EXPECT_EQ(T(prazo, "mLancamento"), "701|702");
    EXPECT_EQ(T(prazo, "mObservacoes"), S("Entregar pela manhã."));
    EXPECT_EQ(T(prazo, "mEntrada"), "");

    // The form T makes pedido fill the account whose nickname is checked below. The notes are an
    // empty text here, not a null, and must still print no caption.
    pedido({.id = 3, .forma = "T", .faturamento = 11, .total = "100", .observacoes = ""});
    itemPedido(3, 1, "1", "100");
    const report::PreparedReport pix = imprime(3);
    EXPECT_EQ(T(pix, "mFormaPagamento"), S("Pix/Transferência"));
    EXPECT_EQ(T(pix, "mContaFaturamento"), "CONTA MOVIMENTO");
    EXPECT_EQ(T(pix, "lbObservacoes"), "");
    EXPECT_EQ(T(pix, "lbBomPara"), "");
}

// The printout names the payment form in its own words, the transfer otherwise than the
// invoicing's button; an order not invoiced, or with a letter the program does not know, none.
TEST_F(PedidosCompras, PrintoutNamesEachPaymentForm) {
    // "Z" is an invoiced order with an unknown letter, and the null form an order not invoiced;
    // both must leave the field blank.
    const std::pair<const char*, const char*> casos[] = {
        {"V", "A Vista"},           {"C", "Cheque"}, {"P", "Prazo"},
        {"T", "Pix/Transferência"}, {"Z", ""},       {nullptr, ""}};
    qint64 id = 0;
    for (const auto& [forma, texto] : casos) {
        SCOPED_TRACE(forma ? forma : "aberto");
        // The id grows before the row is written, so each form gets its own order, and the item
        // and the printout below use the same number.
        pedido({.id = ++id, .forma = forma, .faturamento = forma ? 11 : 0, .total = "10"});
        itemPedido(id, 1, "1", "10");
        EXPECT_EQ(T(imprime(id), "mFormaPagamento"), S(texto));
    }
}

// A missing or cancelled order is refused by the printout and by the prompt, with the prompt's
// own texts; an open or received one prints from its code.
TEST_F(PedidosCompras, PromptAndRefusals) {
    pedido({.id = 1});
    itemPedido(1, 1, "1", "10");
    pedido({.id = 2, .situacao = "C"});
    // The printout is called directly with ids: 99 does not exist and 2 is the cancelled order.
    // Its texts differ from those of the prompt further down, so both sets are pinned.
    EXPECT_TRUE(imprime(99).isEmpty());
    EXPECT_EQ(dialogos.lastText(), S("O pedido de compra não foi encontrado, tente outro código."));
    EXPECT_TRUE(imprime(2).isEmpty());
    EXPECT_EQ(dialogos.lastText(), S("O pedido de compra está cancelado, um pedido de compra "
                                     "cancelado não pode ser impresso."));

    TfPreparaImpressaoPedidoCompra p;
    // Types a code and confirms inside previa, so a preview opened by the click is captured and a
    // refusal comes back as an empty report. The same prompt serves every call, so what one
    // attempt leaves in the field can be checked.
    auto confirma = [&](const char* codigo) {
        p.edCodigo->setText(QLatin1String(codigo));
        return previa([&] { p.btnConfirmarClick(); });
    };
    EXPECT_EQ(p.windowTitle(), S("Impressão do Pedido de Compra de Fornecedores"));
    EXPECT_TRUE(confirma("").isEmpty());
    EXPECT_EQ(dialogos.lastText(), S("Preencha o código do pedido de compra e tente novamente."));
    EXPECT_TRUE(confirma("777").isEmpty());
    EXPECT_EQ(dialogos.lastText(), S("Pedido de compra não cadastrado. Tente outro código."));
    // After an unknown code the prompt empties the field.
    EXPECT_TRUE(p.edCodigo->text().isEmpty());
    // The leading zero still finds order 502, so the code is matched as a number, while the
    // message repeats it as typed.
    EXPECT_TRUE(confirma("0502").isEmpty());
    EXPECT_EQ(dialogos.lastText(), S("O pedido de compra de código 0502 está cancelado um pedido "
                                     "de compra cancelado não pode ser impresso."));
    const report::PreparedReport r = confirma("501");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(T(r, "mCodigo"), "501");
}

// The open list: an order not invoiced has no payment form and totals its lines; invoiced (by
// transfer too) it shows its form and stored total. By invoice date, orders without one are
// left out; cancelled orders have their own list.
TEST_F(PedidosCompras, OpenAndCancelledLists) {
    // The stored total is 0, so the listed value must come from the lines: 3 x 0.33 = 0.99 with
    // the unit value rounded to two decimals, plus 2 x 10, gives 20.99.
    pedido({.id = 1, .dia = 5, .total = "0"});
    itemPedido(1, 1, "3", "0.3333");
    itemPedido(1, 2, "2", "10");
    // Here the item is worth 100 but the stored total is 88.8; once invoiced, the stored one is
    // shown.
    pedido({.id = 2, .forma = "V", .dia = 6, .faturamento = 7, .total = "88.8"});
    itemPedido(2, 1, "1", "100");
    pedido({.id = 3, .forma = "T", .dia = 7, .faturamento = 8, .total = "12.34", .fornecedor = 2});
    pedido({.id = 4, .situacao = "C", .dia = 8, .total = "5"});
    // A received order inside the period. Its 1000 would stand out in the total if the open list
    // let it in.
    pedido({.id = 5,
            .situacao = "R",
            .forma = "V",
            .dia = 9,
            .faturamento = 9,
            .entrega = 9,
            .total = "1000"});

    const auto porEmissao =
        test::roda("PedidosComprasAbertosDataEmissaoI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(porEmissao.previas, 1);
    EXPECT_EQ(test::coluna(porEmissao.previa, "mCODIGO"), (QStringList{"501", "502", "503"}));
    QStringList formas = test::coluna(porEmissao.previa, "mFORMA_PAGAMENTO_EXTENSO");
    // The blanks around the text are dropped so that only the wording is compared. The list
    // shortens the transfer to "Pix/Transf.", unlike the printout.
    for (QString& f : formas) f = f.trimmed();
    EXPECT_EQ(formas, (QStringList{"", "A Vista", "Pix/Transf."}));
    EXPECT_EQ(test::coluna(porEmissao.previa, "mTOTAL"),
              (QStringList{"R$ 20,99", "R$ 88,80", "R$ 12,34"}));
    // The sum of the three values as shown: 20.99 + 88.80 + 12.34 = 122.13.
    EXPECT_EQ(T(porEmissao.previa, "lbTotal"), S("Valor Total dos Pedidos de Compras:R$ 122,13"));
    EXPECT_EQ(T(porEmissao.previa, "lbTitulo"),
              S("Relatório de Pedidos Compras em Aberto I(Ordenado/Filtrado por Data de Emissão)"));

    // Order 501 has no invoice date, so it drops out although it is open and was issued within the
    // period.
    const auto porFaturamento =
        test::roda("PedidosComprasAbertosDataFaturamentoI", "01/12/2026", "31/12/2026");
    EXPECT_EQ(test::coluna(porFaturamento.previa, "mCODIGO"), (QStringList{"502", "503"}));

    const auto cancelados =
        test::roda("PedidosComprasCanceladosUmFornecedorDataEmissaoI", "01/12/2026", "31/12/2026",
                   Dialogo::DatasFornecedor, fornecedor("40", "DISTRIBUIDORA PARANÁ LTDA"));
    EXPECT_EQ(test::coluna(cancelados.previa, "mCODIGO"), QStringList{"504"});
    EXPECT_EQ(T(cancelados.previa, "lbFornecedor"), S("Fornecedor: 40/DISTRIBUIDORA PARANÁ LTDA"));

    // No order is due in November: the list opens no preview and gives its message instead. The
    // one-supplier list below, asked for a code that no supplier has, words its message for the
    // supplier.
    const auto nada = test::roda("PedidosComprasAbertosPrazoEntregaI", "01/11/2026", "30/11/2026");
    EXPECT_EQ(nada.previas, 0);
    EXPECT_EQ(nada.mensagens, QStringList{S("Nenhum pedido de compra em aberto nesse período.")});
    const auto semFornecedor =
        test::roda("PedidosComprasEmAbertoUmFornecedorDataEmissaoI", "01/12/2026", "31/12/2026",
                   Dialogo::DatasFornecedor, fornecedor("999", ""));
    EXPECT_EQ(semFornecedor.mensagens,
              QStringList{S("Nenhum pedido de compra desse fornecedor em aberto nesse período.")});
}

// Received and invoiced lists: the sums per payment form and of all rows; the one-form lists
// keep their form only and title and total by it.
TEST_F(PedidosCompras, ReceivedAndInvoicedLists) {
    const char* formas[] = {"V", "P", "C", "T", "V"};
    const char* totais[] = {"100", "200.5", "300", "400", "1000"};
    // Orders 1 to 4 are received, one per payment form, and the fourth belongs to supplier 2. The
    // fifth is open, yet it has a delivery date, so the received list has to go by the status and
    // not by that date.
    for (int i = 0; i < 5; ++i)
        pedido({.id = i + 1,
                .situacao = i == 4 ? "A" : "R",
                .forma = formas[i],
                .dia = 1,
                .faturamento = 2 + i,
                .entrega = 10 + i,
                .total = totais[i],
                .fornecedor = i == 3 ? 2 : 1});

    const auto recebidos = test::roda("PedidosComprasRecebidosI", "01/12/2026", "31/12/2026");
    ASSERT_EQ(recebidos.previas, 1);
    EXPECT_EQ(test::coluna(recebidos.previa, "mCODIGO"), (QStringList{"501", "502", "503", "504"}));
    EXPECT_EQ(T(recebidos.previa, "lbTotalFormaV"),
              S("V.Total dos Pedidos de Compras Faturados A Vista: R$ 100,00"));
    EXPECT_EQ(T(recebidos.previa, "lbTotalFormaP"),
              S("V.Total dos Pedidos de Compras Faturados A Prazo: R$ 200,50"));
    EXPECT_EQ(T(recebidos.previa, "lbTotalFormaT"),
              S("V.Total dos Pedidos de Compras Faturados Com Dep./Transf./PIX: R$ 400,00"));
    // 100 + 200.50 + 300 + 400 = 1000.50; the open order's 1000 is not in it.
    EXPECT_EQ(T(recebidos.previa, "lbTotal"), S("Valor Total dos Pedidos de Compras: R$ 1.000,50"));

    // The open order invoiced counts among the invoiced, not among the received.
    const auto faturados = test::roda("PedidosComprasFaturadosV", "01/12/2026", "31/12/2026");
    EXPECT_EQ(test::coluna(faturados.previa, "mCODIGO"), (QStringList{"501", "505"}));
    EXPECT_EQ(T(faturados.previa, "lbTotal"),
              S("Valor Total dos Pedidos de Compras Faturados A Vista: R$ 1.100,00"));
    EXPECT_EQ(T(faturados.previa, "lbTitulo"),
              S("Relatório de Pedidos de Compras Faturados A Vista(Ordenado/Filtrado por Data de "
                "Faturamento)"));

    const auto umFornecedor =
        test::roda("PedidosComprasRecebidosUmFornecedorT", "01/12/2026", "31/12/2026",
                   Dialogo::DatasFornecedor, fornecedor("41", "TINTAS SUL"));
    EXPECT_EQ(test::coluna(umFornecedor.previa, "mCODIGO"), QStringList{"504"});
    EXPECT_EQ(T(umFornecedor.previa, "lbTotal"),
              S("Valor Total dos Pedidos de Compras Recebidos e Faturados com "
                "Depósito/Transferência/PIX: R$ 400,00"));
    // The one cheque order belongs to supplier 1, so supplier 2 has nothing to list and the
    // message names both the form and the supplier.
    const auto vazio =
        test::roda("PedidosComprasFaturadosUmFornecedorC", "01/12/2026", "31/12/2026",
                   Dialogo::DatasFornecedor, fornecedor("41", "TINTAS SUL"));
    EXPECT_EQ(vazio.mensagens, QStringList{S("Nenhum pedido de compra faturado com cheque desse "
                                             "fornecedor nesse período.")});
}

// The products of open orders, from the menu: only open orders' items, with their supplier; no
// open order shows the message alone.
TEST_F(PedidosCompras, ProductsInOpenOrders) {
    // Run before any order exists, to get the empty message. This report has no dialog, so it is
    // called by its routine name and without a period.
    const auto vazio = relatorio::ExecutaRotinaSemTela(
        QStringLiteral("TfRelatoriosPedidosCompras.ProdutosPedidosCompraAberto"));
    EXPECT_EQ(vazio.previas, 0);
    EXPECT_EQ(vazio.mensagens, QStringList{S("Nenhum produto em pedidos em aberto.")});

    pedido({.id = 1});
    // The items go in with product 3 first, while the list shows product 1 first. The line values
    // are 3 x 0.3333 = 0.9999, shown as R$ 1,00, and 2 x 12.5 = 25, which add up to 26.
    itemPedido(1, 3, "2", "12.5");
    itemPedido(1, 1, "3", "0.3333");
    // A received order whose item of 99 must stay out of both the rows and the total.
    pedido({.id = 2, .situacao = "R", .forma = "V", .entrega = 11});
    itemPedido(2, 2, "1", "99");
    const auto r = relatorio::ExecutaRotinaSemTela(
        QStringLiteral("TfRelatoriosPedidosCompras.ProdutosPedidosCompraAberto"));
    ASSERT_EQ(r.previas, 1);
    EXPECT_EQ(test::coluna(r.previa, "mDESCRICAO_PRODUTO"),
              (QStringList{"PARAFUSO", S("TINTA ACRÍLICA")}));
    EXPECT_EQ(test::coluna(r.previa, "mVALORTOTAL"), (QStringList{"R$ 1,00", "R$ 25,00"}));
    EXPECT_EQ(T(r.previa, "lbTotal"),
              S("Valor Total dos Produtos em Pedidos de Compra em Aberto: R$ 26,00"));
}

// Every list key prints over a month of orders of every status and payment form, and the
// printout of each payment form; with CORVANE_RELATORIOS_PNG each layout is kept as pictures.
TEST_F(PedidosCompras, EveryKeyPrintsWithRows) {
    // Long descriptions and a full address, so the layouts are filled with wide texts and not just
    // the short ones of the other tests.
    exec(
        "UPDATE produtos SET descricao = 'PARAFUSO SEXTAVADO ZINCADO 1/4 X 2 POLEGADAS' "
        "WHERE id_produto = 1");
    exec(
        "UPDATE fornecedores SET endereco = 'RUA DAS INDÚSTRIAS', numero = '1250', "
        "complemento = 'GALPÃO 3', bairro = 'CIDADE INDUSTRIAL', estado = 'PR', "
        "cep = '81000-000', inscricao = '123.45678-90', telefone1 = '(41) 3333-4444', "
        "telefone2 = '(41) 99999-8888' WHERE id_fornecedor = 1");
    const char* formas[] = {nullptr, "V", "P", "C", "T"};
    const char* situacoes = "ARRRC";
    for (int i = 1; i <= 30; ++i) {
        const char* forma = formas[i % 5];
        // Every fifth order has no form and is cancelled; the others are received when i is odd
        // and open when i is even. So i = 1 is received and paid V, i = 2 is open and paid P, i =
        // 5 is cancelled. The array ends in 0 because pedido reads it as a C string.
        const char s[2] = {situacoes[i % 5 == 0 ? 4 : (forma ? (i % 2 ? 1 : 0) : 0)], 0};
        const QByteArray total = QByteArray::number(125.4 * i, 'f', 2);
        // The supplier changes in a cycle of four and the form in one of five, so within 20 orders
        // each supplier meets every form, both open and received; i = 9, for example, is supplier
        // 1, received, T. The one-supplier lists need this to have rows. The largest day is 8 + 19
        // = 27, so every date is valid and inside December.
        pedido({.id = i,
                .situacao = s,
                .forma = forma,
                .dia = 1 + i % 20,
                .faturamento = forma ? 2 + i % 20 : 0,
                .entrega = *s == 'R' ? 5 + i % 20 : 0,
                .prazo = 8 + i % 20,
                .total = total.constData(),
                .fornecedor = 1 + (i / 2) % 2,
                .descRp = "P",
                .desconto = "5",
                .entrada = "20",
                .parcelas = 3,
                .observacoes = i % 2 ? "Entregar no depósito dos fundos, das 8h às 17h. "
                                       "Conferir as notas antes de descarregar."
                                     : nullptr});
        // Each order gets products 1 to 3. The temporary byte arrays live until the call ends,
        // which is long enough since itemPedido is done with the pointers by then.
        for (int k = 1; k <= 3; ++k)
            itemPedido(i, k, QByteArray::number(k * 2 + i % 3).constData(),
                       QByteArray::number(9.875 * k + i, 'f', 4).constData());
    }
    // The cheques belong to order 3, which has form C, and the instalments to order 2, which has
    // form P, so those two printouts have their payment rows. Changing the cycle of forms above
    // means changing id_modulo here.
    for (int n = 1; n <= 3; ++n) {
        insere("cheques_emitidos", Campos{{"id_cheque_emitido", n},
                                          {"codigo", n},
                                          {"id_conta", 1},
                                          {"bom_para", QDate(2026, 12 + 0, 10 * n)},
                                          {"valor", C("250.5")},
                                          {"numero", QStringLiteral("00012%1").arg(n)},
                                          {"modulo", QStringLiteral("PCFCH")},
                                          {"id_modulo", 3}});
        insere("contas_pagar", Campos{{"id_conta_pagar", n},
                                      {"lancamento", 900 + n},
                                      {"numero_parcela", n},
                                      {"data_vencimento", QDate(2027, n, 5)},
                                      {"valor", C("310.75")},
                                      {"modulo", QStringLiteral("PCFPR")},
                                      {"id_modulo", 2}});
    }
    Parametros p = fornecedor("40", "DISTRIBUIDORA PARANÁ LTDA");
    int rodadas = 0;
    for (const Dialogo d : {Dialogo::Datas, Dialogo::DatasFornecedor}) {
        for (const relatorio::Chave& c : relatorio::Chaves(d)) {
            // Keys are chosen by the screen name in front of their routine, so keys registered for
            // other screens are passed over.
            if (!QLatin1String(c.rotina).startsWith(QLatin1String("TfRelatoriosPedidosCompras.")))
                continue;
            SCOPED_TRACE(c.chave);
            const auto r = test::roda(c.chave, "01/12/2026", "31/12/2026", d, p);
            EXPECT_TRUE(r.executou);
            // On failure the messages of the run are shown, which tells an empty list from other
            // causes.
            EXPECT_EQ(r.previas, 1) << r.mensagens.join(QLatin1Char('|')).toStdString();
            ++rodadas;
        }
    }
    // Guards against the loop passing because it found few keys or none. Adding or removing a list
    // of this screen means changing this number.
    EXPECT_EQ(rodadas, 28);
    EXPECT_EQ(relatorio::ExecutaRotinaSemTela(
                  QStringLiteral("TfRelatoriosPedidosCompras.ProdutosPedidosCompraAberto"))
                  .previas,
              1);
    // Orders 1 to 4 carry the forms V, P, C and T in that order.
    for (qint64 id : {1, 2, 3, 4}) EXPECT_FALSE(imprime(id).isEmpty()) << id;
}

// Each list of one payment form, by every form the purchase has, prints its title and total over
// an order of that form, and words its empty period; the texts read as the golden file holds them.
TEST_F(PedidosCompras, OneFormListsWordEachForm) {
    const char* formas[] = {"V", "P", "C", "T"};
    // Each order is both received and invoiced in December and belongs to supplier 1, so each of
    // the 16 lists below finds exactly one order of its form.
    for (int i = 0; i < 4; ++i)
        pedido({.id = i + 1,
                .situacao = "R",
                .forma = formas[i],
                .faturamento = 11,
                .entrega = 12,
                .total = "10",
                .fornecedor = 1});
    const Parametros p = fornecedor("40", "DISTRIBUIDORA PARANÁ LTDA");
    QStringList linhas;
    for (const char* lista :
         {"Recebidos", "Faturados", "RecebidosUmFornecedor", "FaturadosUmFornecedor"})
        for (const char* forma : formas) {
            // Builds a key such as PedidosComprasRecebidosUmFornecedorT from the list and the form
            // letter.
            const QByteArray chave = QByteArray("PedidosCompras") + lista + forma;
            // The lists for one supplier are the ones with "Um" in their name, and they take the
            // dialog with a supplier.
            const Dialogo d =
                QByteArray(lista).contains("Um") ? Dialogo::DatasFornecedor : Dialogo::Datas;
            const auto cheio = test::roda(chave.constData(), "01/12/2026", "31/12/2026", d, p);
            // The same list over November, where no order falls, to obtain its empty message.
            const auto vazio = test::roda(chave.constData(), "01/11/2026", "30/11/2026", d, p);
            // The key, title, total and empty message are added in this order, so the golden file
            // follows the two loops: all forms of one list, then the next list. Reordering either
            // array changes the expected text.
            linhas << QString::fromLatin1(chave) << T(cheio.previa, "lbTitulo")
                   << T(cheio.previa, "lbTotal") << vazio.mensagens;
        }
    EXPECT_EQ(linhas.join(u'\n'), test::golden(QStringLiteral("listas_uma_forma.txt")).join(u'\n'));
}
