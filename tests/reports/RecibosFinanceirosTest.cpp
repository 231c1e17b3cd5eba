#include <gtest/gtest.h>

#include <QDialog>
#include <QPrinter>

#include "core/DataModuleCabecalho.h"
#include "core/RelatoriosCabecalho.h"
#include "core/ambiente/Sessao.h"
#include "finance/commissions/uManutPagamentosVendedores.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/TextPage.h"
#include "reports/finance/Recibos.h"
#include "tests/reports/Previa.h"
#include "tests/reports/Recibos.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

using test::S;
using test::texto;

namespace {

// The sale receipts' firm, customer and seller, the firm now in São Paulo; receipts previewed
// unless a test says otherwise.
class RecibosFinanceiros : public test::RecibosTeste {
protected:
    void SetUp() override {
        RecibosTeste::SetUp();
        exec("UPDATE dados_empresa SET nome = 'LOJA DO JOSÉ LTDA', cidade = 'SÃO PAULO'");
        configura("A4", "N", "1");
    }

    void configura(const char* tamanho, const char* direto, const char* copias) {
        banco.folder().write(QStringLiteral("configimp.INI"),
                             QByteArray("[RECIBO]\r\nTAMANHO_RECIBO=") + tamanho +
                                 "\r\nIMPRIMIR_DIRETO_IMPRESSORA=" + direto +
                                 "\r\nCOPIAS=" + copias + "\r\n");
    }
    static void recibo(qint64 id, qint64 codigo, const char* data, const char* valor,
                       const char* descricao, qint64 cliente = 7) {
        test::insere("recibos_clientes",
                     {{"id_recibo_cliente", id},
                      {"codigo", codigo},
                      {"data", test::D(data)},
                      {"valor", test::C(valor)},
                      {"descricao", S(descricao)},
                      {"id_cliente", cliente ? db::Value(cliente) : db::Value()}});
    }
    static void pagamento(qint64 id, const char* data, const char* valor, const char* historico,
                          qint64 vendedor = 3) {
        test::insere("pagamentos_vendedores", {{"id_pagamento_vendedor", id},
                                               {"data", test::D(data)},
                                               {"valor", test::C(valor)},
                                               {"historico", S(historico)},
                                               {"id_vendedor", vendedor}});
    }
    report::PreparedReport doCliente(qint64 id) {
        return previa([&] { RelatoriosRecibosClientes().GeraRecibo(id); });
    }
};

}  // namespace

// 1.234,56 received on 5 March: the value in figures, in upper-case words inside the body, and
// the receipt's own date after the firm's city; the code as stored.
TEST_F(RecibosFinanceiros, CustomerReceiptTexts) {
    recibo(1, 7, "05/03/2024", "1234.56", "PARCELA 1/3 DA VENDA 55");
    const report::PreparedReport r = doCliente(1);
    ASSERT_GT(r.pageCount(), 0);
    EXPECT_EQ(texto(r, "mCodigo"), S("Código: 7"));
    EXPECT_EQ(texto(r, "mValor"), S("Valor: R$ 1.234,56"));
    EXPECT_EQ(r.named(0, QStringLiteral("mCorpoRecibo")).size(), 2u);  // two lines
    QString corpo;
    for (const report::Item* i : r.named(0, QStringLiteral("mCorpoRecibo")))
        corpo += (corpo.isEmpty() ? "" : " ") + i->text;
    EXPECT_EQ(corpo,
              S("RECEBI DE JOÃO DA SILVA, CPF/CNPJ:123.456.789-09, O VALOR DE UM MIL, DUZENTOS E "
                "TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS REFERENTE A PARCELA 1/3 DA "
                "VENDA 55."));
    EXPECT_EQ(texto(r, "mData"), S("SÃO PAULO, 5 DE MARÇO DE 2024."));
    EXPECT_EQ(texto(r, "mNomeEmpresa"), S("LOJA DO JOSÉ LTDA"));

    // Without a customer the body runs its parts together.
    recibo(2, 8, "05/03/2024", "1", "X", 0);
    EXPECT_TRUE(texto(doCliente(2), "mCorpoRecibo")
                    .startsWith(S("RECEBI DE , CPF/CNPJ:, O VALOR DE UM REAL REFERENTE A X.")));
}

// The size setting compared exactly: only "8M", "48" and "40" leave the A4 page.
TEST_F(RecibosFinanceiros, SizeSetting) {
    recibo(1, 7, "05/03/2024", "10", "TESTE");
    struct Caso {
        const char* tamanho;
        double largura;  // page width, mm
        int colunas;     // text page
    } casos[] = {{"A4", 210, 0}, {"a4", 210, 0}, {"A5", 210, 0}, {"", 210, 0},
                 {"8m", 210, 0}, {"8M", 80, 0},  {"48", 0, 48},  {"40", 0, 40}};
    for (const Caso& c : casos) {
        configura(c.tamanho, "N", "1");
        const report::PreparedReport r = doCliente(1);
        ASSERT_GT(r.pageCount(), 0) << c.tamanho;
        EXPECT_EQ(r.textColumns, c.colunas) << c.tamanho;
        if (c.largura > 0) {
            EXPECT_NEAR(r.pages[0].size.width(), c.largura, 0.01) << c.tamanho;
        }
    }
    // The roll starts its text at the printer-margin setting.
    configura("8M", "N", "1");
    AmbSessao().AMB_Impressora_MargemE = 3;
    const report::PreparedReport r = doCliente(1);
    EXPECT_NEAR(r.named(0, QStringLiteral("mCodigo"))[0]->rect.left(), 3, 0.01);
}

// The text pages: no accents, the body justified to both edges, what follows it moved down by
// its lines.
TEST_F(RecibosFinanceiros, TextPagesGolden) {
    recibo(1, 7, "05/03/2024", "1234.56",
           "PAGAMENTO DAS PARCELAS 1, 2 E 3 DO CARNÊ DA VENDA 1055, COM JUROS DE ATRASO E MULTA "
           "COMBINADOS NO BALCÃO");
    for (const char* tamanho : {"48", "40"}) {
        configura(tamanho, "N", "1");
        const report::PreparedReport r = doCliente(1);
        EXPECT_EQ(report::textLines(r), test::golden(QStringLiteral("recibo%1.txt").arg(tamanho)))
            << tamanho;
    }
}

// Printed straight unless the flag is "N": the copies go to the printer without a preview;
// copies that are no number stop the receipt with a message that names the setting.
TEST_F(RecibosFinanceiros, DirectPrintingAndCopies) {
    recibo(1, 7, "05/03/2024", "10", "TESTE");
    QByteArray impresso;
    const auto antes = report::setTextPrinter(
        [&](const QString&, const QString&, const QByteArray& b) { impresso += b; });
    int graficas = 0;
    const auto antesGrafica = report::setDirectPrinterSetup([&](QPrinter& p) {
        ++graficas;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(banco.folder().file("recibo.pdf"));
    });

    configura("48", "S", "3");
    EXPECT_EQ(doCliente(1).pageCount(), 0);  // no preview
    EXPECT_EQ(impresso.count("SAO PAULO, 5 DE MARCO DE 2024."), 3);
    configura("A4", "", "2");
    EXPECT_EQ(doCliente(1).pageCount(), 0);
    EXPECT_EQ(graficas, 1);
    configura("48", "N", "3");
    impresso.clear();
    EXPECT_GT(doCliente(1).pageCount(), 0);
    EXPECT_TRUE(impresso.isEmpty());

    configura("A4", "S", "três");
    EXPECT_EQ(doCliente(1).pageCount(), 0);
    EXPECT_EQ(graficas, 1);
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].contains(QStringLiteral("COPIAS")));
    EXPECT_TRUE(dialogos.texts()[0].contains(S("\"três\"")));
    report::setTextPrinter(antes);
    report::setDirectPrinterSetup(antesGrafica);
}

// Refusals: no key, a receipt or payment that is gone.
TEST_F(RecibosFinanceiros, MissingReceiptsAreRefused) {
    EXPECT_EQ(doCliente(0).pageCount(), 0);
    EXPECT_EQ(doCliente(99).pageCount(), 0);
    EXPECT_EQ(previa([] { RelatoriosPagamentosVendedores().GeraRecibo(-1); }).pageCount(), 0);
    EXPECT_EQ(previa([] { RelatoriosPagamentosVendedores().GeraRecibo(99); }).pageCount(), 0);
    EXPECT_EQ(dialogos.texts(),
              (QStringList{
                  S("Nenhum recibo foi selecionado. Escolha o recibo que deseja imprimir."),
                  S("Recibo não encontrado. Verifique se o recibo não foi excluído."),
                  S("Nenhum lançamento de pagamento de vendedores/funcionários foi escolhido. "
                    "Escolha um lançamento para imprimir o recibo."),
                  S("Lançamento de pagamento a vendedor/funcionário não encontrado. Verifique se "
                    "o lançamento não foi excluído.")}));
}

// The seller's receipt: R$ 1,00 in the singular, the payment's own date, the seller under the
// signature; a seller since deleted and a firm without data print empty in their places. The
// payment list's button reaches it through the hook.
TEST_F(RecibosFinanceiros, SellerPaymentReceipt) {
    pagamento(1, "05/11/2026", "1", "ADIANTAMENTO DE COMISSÃO");
    RegistraRecibos();
    report::PreparedReport r = previa([] { TfManutPagamentosVendedores::imprime()(1); });
    ASSERT_GT(r.pageCount(), 0);
    EXPECT_EQ(texto(r, "mValor"), S("Valor: R$ 1,00"));
    EXPECT_EQ(texto(r, "mCorpoRecibo"),
              S("RECEBI DE LOJA DO JOSÉ LTDA O VALOR DE UM REAL REFERENTE A ADIANTAMENTO DE "
                "COMISSÃO."));
    EXPECT_EQ(texto(r, "mData"), S("SÃO PAULO, 5 DE NOVEMBRO DE 2026."));
    EXPECT_EQ(texto(r, "mNomeEmpresa"), S("ANA PAULA"));
    EXPECT_EQ(texto(r, "mCodigo"), QString());

    db::Query::execute(QStringLiteral("DELETE FROM dados_empresa"));
    db::Query::execute(QStringLiteral("UPDATE pagamentos_vendedores SET id_vendedor = NULL"));
    r = previa([] { RelatoriosPagamentosVendedores().GeraRecibo(1); });
    EXPECT_TRUE(texto(r, "mCorpoRecibo").startsWith(S("RECEBI DE  O VALOR DE UM REAL")));
    EXPECT_EQ(texto(r, "mData"), S(", 5 DE NOVEMBRO DE 2026."));
    EXPECT_EQ(texto(r, "mNomeEmpresa"), QString());

    // The customer receipts' list prints through the same registration.
    recibo(1, 7, "05/03/2024", "10", "TESTE");
    r = previa([] { TfManutRecibosClientes::imprime()(1); });
    EXPECT_EQ(texto(r, "mCodigo"), S("Código: 7"));
}

// Justified lines fill the width exactly, the extra spaces on the first gaps; the last line and a
// line of one word stay as they are; a word longer than the line is cut.
TEST(JustificaRecibo, Lines) {
    EXPECT_EQ(recibo::Justifica(QStringLiteral("aa bb cc dd ee"), 10),
              (QStringList{"aa  bb  cc", "dd ee"}));
    EXPECT_EQ(recibo::Justifica(QStringLiteral("a b cccc dd"), 8), (QStringList{"a b cccc", "dd"}));
    EXPECT_EQ(recibo::Justifica(QStringLiteral("abcdefghijkl x"), 5),
              (QStringList{"abcde", "fghij", "kl x"}));
    EXPECT_EQ(recibo::Justifica(QString(), 5), QStringList{});
}
