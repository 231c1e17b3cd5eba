#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPrinter>
#include <QToolButton>

#include "core/ambiente/Sessao.h"
#include "core/ambiente/Vendas.h"
#include "platform/report/Fonts.h"
#include "tests/reports/Recibos.h"

using namespace test;

namespace {

class Comprovante : public RecibosTeste {
public:
    // The down payment's line stands clear of the headings under it, in every graphic size.
    void confereEntrada(const char* linha, const char* titulo) {
        for (const char* tam : {"A4", "A5", "8M"}) {
            SCOPED_TRACE(std::string(linha) + " " + tam);
            const report::PreparedReport r = comprovante(1, tam);
            ASSERT_EQ(r.named(0, linha).size(), 1u);
            ASSERT_EQ(r.named(0, titulo).size(), 1u);
            EXPECT_LE(r.named(0, linha)[0]->rect.bottom(), r.named(0, titulo)[0]->rect.top());
        }
    }
    // A cheque sale with the full customer, a seller, notes, the fixed note and a discount.
    void vendaCheque() {
        Venda v;
        v.situacao = "F", v.forma = "C", v.valorTotal = "40.50", v.descrp = "R", v.desconto = "5";
        v.entrada = "10", v.cliente = 7, v.vendedor = 3, v.observacoes = "Entregar após às 18h";
        venda(v);
        item(1, 1, 1, "1.5", "12.34");
        item(1, 2, 2, "2.25", "12");
        cheque(1, 1, "10/01/2027", "000101", "10.17");
        cheque(1, 2, "10/02/2027", "000102", "10.17");
        cheque(1, 3, "10/03/2027", "000103", "10.16");
        exec(
            "UPDATE configuracoes_vendas SET imprimir_observacao_fixa = 'S', "
            "observacao_fixa = 'Trocas somente com este comprovante e em até 7 dias.'");
        AmbVendas().AMB_Vendas_TotalizarQuantidade = true;
    }
    // An instalment sale with interest, without a seller, the customer by code and name only.
    void vendaPrazo() {
        Venda v;
        v.situacao = "F", v.forma = "P", v.valorTotal = "90", v.entrada = "30", v.juros = "2.5";
        v.parcelas = 3, v.cliente = 7;
        venda(v);
        item(1, 1, 2, "3", "30");
        parcela(1, 1, 1, 3, "10/01/2027", "20");
        parcela(1, 2, 2, 3, "10/02/2027", "20");
        parcela(1, 3, 3, 3, "10/03/2027", "20");
        AmbVendas().AMB_Vendas_ImprimirSoCodigoNomeCliente = true;
    }
};

}  // namespace

// The text pages line by line, as the text-mode printer gets them; each case on a fresh
// database, so the cheques come back in the order they were written.
struct CasoGolden {
    void (Comprovante::*venda)();
    const char* tamanho;
    const char* arquivo;
};
class ComprovanteGolden : public Comprovante, public testing::WithParamInterface<CasoGolden> {};

TEST_P(ComprovanteGolden, TextPageMatchesItsGoldenText) {
    const CasoGolden& c = GetParam();
    (this->*c.venda)();
    const report::PreparedReport r = comprovante(1, c.tamanho);
    ASSERT_EQ(r.textColumns, QString::fromLatin1(c.tamanho).toInt());
    const QStringList linhas = report::textLines(r);
    if (qEnvironmentVariableIsSet("CORVANE_MOSTRA_GOLDEN"))
        std::cout << linhas.join('\n').toStdString() << "\n=====\n";
    EXPECT_EQ(linhas, golden(QString::fromLatin1(c.arquivo)));
    // Nothing written back: the stored texts keep their accents.
    EXPECT_EQ(db::Query("SELECT nome FROM clientes WHERE id_cliente = 7").scalar().toString(),
              QString::fromUtf8("JOÃO DA SILVA"));
}

INSTANTIATE_TEST_SUITE_P(
    Vendas, ComprovanteGolden,
    testing::Values(CasoGolden{&Comprovante::vendaCheque, "48", "cheque48.txt"},
                    CasoGolden{&Comprovante::vendaCheque, "40", "cheque40.txt"},
                    CasoGolden{&Comprovante::vendaPrazo, "48", "prazo48.txt"},
                    CasoGolden{&Comprovante::vendaPrazo, "40", "prazo40.txt"}),
    [](const auto& i) {
        return std::string(i.param.arquivo).substr(0, std::string(i.param.arquivo).size() - 4);
    });

// 200,00 in items, 10 % off, 180,00 stored: the same lines on every size; a stored total that
// disagrees is followed by the graphic sizes and ignored by the text pages.
TEST_F(Comprovante, TotalsRuleAcrossSizes) {
    Venda v;
    v.situacao = "F", v.forma = "V", v.valorTotal = "180", v.descrp = "P", v.desconto = "10";
    venda(v);
    item(1, 1, 1, "2", "100");
    struct Caso {
        const char* tamanho;
        const char* armazenado;
        const char *t1, *t2, *t3;
    } casos[] = {
        {"A4", "180", "Valor Total da Venda:R$ 200,00", "Valor dos Descontos:R$ 20,00",
         "Valor Total da Venda com Desconto:R$ 180,00"},
        {"A5", "180", "Valor Total da Venda:R$ 200,00", "Valor dos Descontos:R$ 20,00",
         "Valor Total da Venda com Desconto:R$ 180,00"},
        {"8M", "180", "Valor Total da Venda:R$ 200,00", "Valor dos Descontos:R$ 20,00",
         "Valor Total da Venda com Desconto:R$ 180,00"},
        {"48", "180", "Valor Total da Venda:R$ 200,00", "Valor dos Descontos:R$ 20,00",
         "Valor Total da Venda com Desconto:R$ 180,00"},
        {"40", "180", "Valor Total da Venda:R$ 200,00", "Valor dos Descontos:R$ 20,00",
         "V.Total da Venda com Desc.:R$ 180,00"},
        {"A4", "170", "Valor Total da Venda:R$ 190,00", "Valor dos Descontos:R$ 20,00",
         "Valor Total da Venda com Desconto:R$ 170,00"},
        {"8M", "170", "Valor Total da Venda:R$ 190,00", "Valor dos Descontos:R$ 20,00",
         "Valor Total da Venda com Desconto:R$ 170,00"},
        {"48", "170", "Valor Total da Venda:R$ 200,00", "Valor dos Descontos:R$ 20,00",
         "Valor Total da Venda com Desconto:R$ 180,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tamanho) + " " + c.armazenado);
        db::Query::execute("UPDATE vendas SET valor_total = :v", {{"v", R(c.armazenado)}});
        const report::PreparedReport r = comprovante(1, c.tamanho);
        EXPECT_EQ(texto(r, "lbTotal1"), QString::fromUtf8(c.t1));
        EXPECT_EQ(texto(r, "lbTotal2"), QString::fromUtf8(c.t2));
        EXPECT_EQ(texto(r, "lbTotal3"), QString::fromUtf8(c.t3));
    }
}

// An open sale: "Em Aberto", totals from its items (even with a discount in R$), and without a
// discount only the first line; a finished sale without discount follows its stored total.
TEST_F(Comprovante, OpenSalesPrintFromTheirItems) {
    Venda v;
    v.valorTotal = "0", v.descrp = "R", v.desconto = "15";
    venda(v);
    item(1, 1, 1, "2", "100");
    for (auto [tamanho, forma] : {std::pair{"A4", "Em Aberto"}, std::pair{"8M", "EM ABERTO"},
                                  std::pair{"48", "EM ABERTO"}, std::pair{"40", "EM ABERTO"}}) {
        SCOPED_TRACE(tamanho);
        const report::PreparedReport r = comprovante(1, tamanho);
        const QString memo = r.textColumns ? "lbFormaPagamento" : "mFormaPagamento";
        EXPECT_EQ(texto(r, memo), forma);
        EXPECT_EQ(texto(r, "lbTotal1"), "Valor Total da Venda:R$ 200,00");
        EXPECT_EQ(texto(r, "lbTotal2"), "Valor dos Descontos:R$ 15,00");
        EXPECT_TRUE(texto(r, "lbTotal3").endsWith(":R$ 185,00"));
    }
    exec("UPDATE vendas SET desconto = 0");
    report::PreparedReport r = comprovante(1, "A4");
    EXPECT_EQ(texto(r, "lbTotal1"), "Valor Total da Venda:R$ 200,00");
    EXPECT_EQ(texto(r, "lbTotal2"), "");
    EXPECT_EQ(texto(r, "lbTotal3"), "");
    exec(
        "UPDATE vendas SET situacao = 'F', forma_pagamento = 'D', valor_total = 199, id_conta = 4");
    r = comprovante(1, "48");
    EXPECT_EQ(texto(r, "lbTotal1"), "Valor Total da Venda:R$ 199,00");
    EXPECT_EQ(texto(r, "lbFormaPagamento"), "Pix/Deposito/Transferencia");
    const QStringList linhas = report::textLines(r);
    EXPECT_TRUE(linhas.contains("Conta do Dep./Transf.: CONTA PIX"));
    EXPECT_TRUE(linhas.contains("Data Do Dep./Transf.: 11/12/2026"));
}

// Each finished form in the words of each size: the graphic page, the 80 mm roll, the text page.
TEST_F(Comprovante, EachSizeWordsThePaymentFormItsOwnWay) {
    Venda v;
    v.situacao = "F", v.valorTotal = "10", v.cartao = 2, v.conta = 4;
    venda(v);
    item(1, 1, 1, "1", "10");
    const struct {
        const char *forma, *pagina, *rolo, *texto;
    } casos[] = {
        {"V", "A Vista", "A Vista", "A Vista"},
        {"P", "Prazo", "Prazo", "Prazo"},
        {"C", "Cheque", "Cheque", "Cheque"},
        {"X", "Cartão/Convênio", "Cartão/Convênio", "Cartao/Convenio"},
        {"D", "Pix/Dep./Transf.", "Pix/Depósito/Transferência", "Pix/Deposito/Transferencia"},
    };
    for (const auto& c : casos) {
        db::Query::execute("UPDATE vendas SET forma_pagamento = :f",
                           {{"f", QString::fromLatin1(c.forma)}});
        for (auto [tamanho, esperado] :
             {std::pair{"A4", c.pagina}, std::pair{"8M", c.rolo}, std::pair{"48", c.texto}}) {
            SCOPED_TRACE(std::string(c.forma) + " " + tamanho);
            const report::PreparedReport r = comprovante(1, tamanho);
            const QString memo = r.textColumns ? "lbFormaPagamento" : "mFormaPagamento";
            EXPECT_EQ(texto(r, memo), QString::fromUtf8(esperado));
        }
    }
}

// Without a customer the sale block keeps its sale lines only and no signature prints; without a
// seller there is no "/" between the empty code and name.
TEST_F(Comprovante, SaleWithoutCustomerOrSeller) {
    Venda v;
    v.situacao = "F", v.forma = "X", v.valorTotal = "20", v.cartao = 2, v.parcelas = 2,
    v.juros = "1.99";
    venda(v);
    item(1, 1, 1, "1", "20");
    report::PreparedReport r = comprovante(1, "A4");
    EXPECT_EQ(texto(r, "mFormaPagamento"), QString::fromUtf8("Cartão/Convênio"));
    for (const char* oculto : {"lbCliente", "lbSeparadorCliente", "lbCpf", "lbVendedor",
                               "lbSeparadorVendedor", "mNomeAssinatura", "lbPrazoJuros"})
        EXPECT_EQ(r.named(0, oculto).size(), 0u) << oculto;
    EXPECT_EQ(texto(r, "mCartao"), QString::fromUtf8("VISA CRÉDITO"));
    EXPECT_EQ(texto(r, "mCartaoJuros"), "1,9900 %");
    const QStringList linhas = report::textLines(comprovante(1, "48"));
    const int i = linhas.indexOf("Forma de Pagamento:Cartao/Convenio");
    ASSERT_GE(i, 0);
    EXPECT_EQ(linhas[i + 1], "Vendedor:");  // the sale part is three lines, then the items
    EXPECT_EQ(linhas[i + 2], QString(48, '-'));
    EXPECT_FALSE(linhas.join('\n').contains("Cliente:"));
    EXPECT_TRUE(linhas.contains("Cartao: VISA CREDITO"));
}

TEST_F(Comprovante, QuantityTotalUsesTheConfiguredDecimals) {
    Venda v;
    venda(v);
    item(1, 1, 1, "1.5", "10");
    item(1, 2, 2, "2.25", "10");
    AmbVendas().AMB_Vendas_TotalizarQuantidade = true;
    for (const char* tamanho : {"A4", "8M", "48", "40"})
        EXPECT_EQ(texto(comprovante(1, tamanho), "mQuantidadeTotal"),
                  "Quantidade Total de Itens: 3,750")
            << tamanho;
    AmbVendas().AMB_Vendas_TotalizarQuantidade = false;
    EXPECT_EQ(texto(comprovante(1, "A4"), "mQuantidadeTotal"), "");
}

// The size comes from configimp.INI at each print, compared exactly; a missing key is A4.
TEST_F(Comprovante, SizeChoiceAndPaper) {
    Venda v;
    venda(v);
    item(1, 1, 1, "1", "10");
    for (const char* nada : {"a5", "", "80", "8m"}) {
        dialogos.modalClasses.clear();
        const report::PreparedReport r = comprovante(1, nada);
        EXPECT_TRUE(r.isEmpty()) << nada;
        EXPECT_TRUE(dialogos.modalClasses.empty()) << nada;
    }
    EXPECT_TRUE(dialogos.shown.empty());

    banco.folder().write("configimp.INI", "[IMPRESSORA]\r\nMARGEME=3\r\n");
    report::PreparedReport r = previa([&] { RelatoriosVendas().GeraComprovanteVenda(1); });
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(r.pages[0].size, QSizeF(210, 297));

    r = comprovante(1, "A5");
    ASSERT_GE(r.pageCount(), 1);
    EXPECT_EQ(r.pages[0].size, QSizeF(216, 140));
    EXPECT_TRUE(r.pages[0].landscape);

    AmbSessao().AMB_Impressora_MargemE = 4;
    r = comprovante(1, "8M");
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_EQ(r.pages[0].size.width(), 80);
    ASSERT_EQ(r.named(0, "lbVenda").size(), 1u);
    EXPECT_DOUBLE_EQ(r.named(0, "lbVenda")[0]->rect.left(), 4);
    // The roll trims the right-aligned codes; the graphic page keeps them as stored.
    EXPECT_EQ(texto(r, "mCodigoProduto"), "1");
    EXPECT_EQ(texto(comprovante(1, "A4"), "mCodigoProduto"), QString("1").rightJustified(15));
}

TEST_F(Comprovante, MissingOrCancelledSalePrintsNothing) {
    Venda v;
    v.situacao = "C";
    venda(v);
    for (const char* tamanho : {"A4", "48"}) {
        dialogos.clear();
        EXPECT_TRUE(comprovante(99, tamanho).isEmpty());
        EXPECT_TRUE(comprovante(1, tamanho).isEmpty());
        EXPECT_EQ(dialogos.texts(),
                  (QStringList{QString::fromUtf8("A venda não foi encontrada, tente outro código."),
                               QString::fromUtf8("A venda está cancelada, uma venda cancelada não "
                                                 "pode ser impressa.")}));
    }
}

// Direct printing: the counter's receipt goes to the printer with its copies; asked for from the
// print prompt ("Menu") the graphic sizes open the preview once, the text pages still print.
TEST_F(Comprovante, DirectPrintingAndTheMenuFlag) {
    Venda v;
    venda(v);
    item(1, 1, 1, "1", "10");
    AmbVendas().AMB_Vendas_ImprimirDiretoImpressora = true;
    AmbVendas().AMB_Vendas_Copias = 2;
    const QString pdf = banco.folder().file("direto.pdf");
    int impressoesGraficas = 0;
    const auto antes = report::setDirectPrinterSetup([&](QPrinter& p) {
        ++impressoesGraficas;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    QByteArray texto;
    const auto antesTexto = report::setTextPrinter(
        [&](const QString&, const QString&, const QByteArray& b) { texto += b; });
    TfRelatoriosVendas& f = RelatoriosVendas();

    EXPECT_TRUE(comprovante(1, "A4").isEmpty());
    EXPECT_EQ(impressoesGraficas, 1);

    f.Operacao = "Menu";
    EXPECT_FALSE(comprovante(1, "8M").isEmpty());  // previewed
    EXPECT_TRUE(f.Operacao.isEmpty());             // for one receipt only
    EXPECT_TRUE(comprovante(1, "A5").isEmpty());
    EXPECT_EQ(impressoesGraficas, 2);

    f.Operacao = "Menu";
    EXPECT_TRUE(comprovante(1, "48").isEmpty());
    EXPECT_EQ(texto.count("NAO E VALIDO COMO DOCUMENTO FISCAL"), 2);  // two copies
    EXPECT_EQ(f.Operacao, "Menu");  // the text pages leave it for the next graphic receipt
    EXPECT_FALSE(comprovante(1, "A4").isEmpty());
    EXPECT_EQ(impressoesGraficas, 2);

    report::setDirectPrinterSetup(antes);
    report::setTextPrinter(antesTexto);
}

// The instalment block of the graphic page shows the interest only when there is one.
TEST_F(Comprovante, InstalmentInterestShowsOnlyWhenCharged) {
    vendaPrazo();
    report::PreparedReport r = comprovante(1, "A4");
    EXPECT_EQ(texto(r, "mEntradaNumeroParcelas"),
              QString::fromUtf8("Entrada: R$ 30,00 Número de Parcelas:3"));
    EXPECT_EQ(texto(r, "mPrazoJuros"), "2,5000 %");
    EXPECT_EQ(texto(r, "mValorParcela"), "R$ 20,00|R$ 20,00|R$ 20,00");
    exec("UPDATE vendas SET juros = 0");
    r = comprovante(1, "A4");
    EXPECT_EQ(r.named(0, "lbPrazoJuros").size(), 0u);
    EXPECT_EQ(r.named(0, "mPrazoJuros").size(), 0u);
}

// The down payment's line stands clear of the cheques' and the instalments' headings under it,
// in every graphic size.
TEST_F(Comprovante, TheDownPaymentLineKeepsClearOfTheChequeHeadings) {
    vendaCheque();
    confereEntrada("mEntrada", "lbCodigoCheque");
}

TEST_F(Comprovante, TheDownPaymentLineKeepsClearOfTheInstalmentHeadings) {
    vendaPrazo();
    confereEntrada("mEntradaNumeroParcelas", "lbLancamento");
}

// The totals and the signature never begin an A5 page alone: the last cheque and the notes come
// along; without the signature the totals take only their lines and a sale that then fits stays
// on one page.
TEST_F(Comprovante, TheA5TotalsKeepWithTheLastRows) {
    vendaCheque();
    report::PreparedReport r = comprovante(1, "A5");
    ASSERT_EQ(r.pageCount(), 2);
    EXPECT_EQ(texto(r, "mCodigoCheque"), "1|2|3");
    for (const char* nome : {"lbTotal1", "mNomeAssinatura", "mObservacaoFixa"}) {
        EXPECT_EQ(r.named(0, QString::fromLatin1(nome)).size(), 0u) << nome;
        EXPECT_EQ(r.named(1, QString::fromLatin1(nome)).size(), 1u) << nome;
    }
    ASSERT_EQ(r.named(1, "mCodigoCheque").size(), 1u);
    EXPECT_EQ(r.named(1, "mCodigoCheque")[0]->text, "3");

    // Without the fixed note it needs the signature's room only to spill over.
    exec("UPDATE configuracoes_vendas SET imprimir_observacao_fixa = 'N'");
    EXPECT_EQ(comprovante(1, "A5").pageCount(), 2);
    AmbVendas().AMB_Vendas_ImprimirAssinatura = false;
    r = comprovante(1, "A5");
    EXPECT_EQ(r.pageCount(), 1);
    EXPECT_EQ(texto(r, "lbTotal3"),
              QString::fromUtf8("Valor Total da Venda com Desconto:R$ 40,50"));
}

// The payment form prints in the memo's own size and ends before "Vendedor:".
TEST_F(Comprovante, ThePaymentFormFitsBesideTheSeller) {
    const struct {
        const char* forma;
        const char* texto;
    } casos[] = {{"X", "Cartão/Convênio"}, {"D", "Pix/Dep./Transf."}, {"V", "A Vista"}};
    for (const auto& c : casos)
        for (const char* tam : {"A4", "A5"}) {
            SCOPED_TRACE(std::string(c.forma) + tam);
            dialogos.clear();
            exec("DELETE FROM itens_vendas");
            exec("DELETE FROM vendas");
            Venda v;
            v.situacao = "F", v.forma = c.forma, v.valorTotal = "10", v.vendedor = 3;
            v.cartao = 2, v.conta = 4;
            venda(v);
            item(1, 1, 1, "1", "10");
            const report::PreparedReport r = comprovante(1, tam);
            ASSERT_EQ(r.named(0, "mFormaPagamento").size(), 1u);
            ASSERT_EQ(r.named(0, "lbVendedor").size(), 1u);
            const report::Item& forma = *r.named(0, "mFormaPagamento")[0];
            const report::Item& vendedor = *r.named(0, "lbVendedor")[0];
            EXPECT_EQ(forma.text, QString::fromUtf8(c.texto));
            EXPECT_EQ(r.fonts[forma.font].size, 8);  // not shrunk
            EXPECT_LE(report::TextMeasure::of(r.fonts[forma.font]).width(forma.text),
                      forma.rect.width());
            EXPECT_LE(forma.rect.right() + 1, vendedor.rect.left());
            EXPECT_EQ(r.fonts[vendedor.font].size, 8);
        }
}

// The preview keeps "Fechar" in sight however narrow its window, and offers the receipt's
// title and code as the exported file's name.
TEST_F(Comprovante, PreviewKeepsFecharInSightAndNamesTheFileByTheSale) {
    Venda v;
    v.codigo = 1004;
    venda(v);
    item(1, 1, 1, "1", "10");
    tamanho("A4");
    QString proposto;
    bool fecharVisivel = false;
    dialogos.onModal([&](QDialog& d) {
        auto& previa = static_cast<report::PreviewDialog&>(d);
        previa.resize(420, 300);
        previa.show();
        QCoreApplication::processEvents();
        auto* fechar = previa.findChild<QToolButton*>("btnFechar");
        ASSERT_NE(fechar, nullptr);
        EXPECT_EQ(fechar->text(), QStringLiteral("Fechar"));
        fecharVisivel =
            fechar->isVisible() &&
            previa.rect().contains(QRect(fechar->mapTo(&previa, QPoint()), fechar->size()));
        dialogos.onModal([&](QDialog& arquivo) {
            proposto = arquivo.findChild<QLineEdit*>("fileNameEdit")->text();
            arquivo.reject();
        });
        previa.exportAs(report::exporters().front());
        fechar->click();
        EXPECT_FALSE(previa.isVisible());
    });
    RelatoriosVendas().GeraComprovanteVenda(1);
    EXPECT_TRUE(fecharVisivel);
    EXPECT_EQ(proposto, QStringLiteral("Comprovante de Venda 1004.pdf"));
}
