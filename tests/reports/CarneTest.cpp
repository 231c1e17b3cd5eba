/*
 * Checks the instalment booklet of a sale: what a seven-instalment booklet prints and on which
 * page, and which message turns a sale down. Each test writes a sale and its instalments through
 * the shared receipt fixture, asks for the booklet by the sale's key and reads the prepared report
 * or the dialog texts.
 */
#include <gtest/gtest.h>

#include "tests/reports/Recibos.h"

using namespace test;

namespace {

class Carne : public RecibosTeste {
protected:
    // Runs the generator inside previa and hands back the report that was previewed; the refusal
    // tests read an empty report as nothing shown.
    report::PreparedReport carne(qint64 id) {
        return previa([&] { RelatoriosVendas().GeraCarne(id); });
    }
};

}  // namespace

// Seven instalments: the cover and four coupons, then three; settled ones print too, each coupon
// twice side by side.
TEST_F(Carne, CoverAndOneCouponPerInstalment) {
    // The code 2041 differs from the key 1 passed to carne, so the coupon check below can tell
    // which of the two is printed.
    Venda v;
    v.situacao = "F", v.forma = "P", v.parcelas = 7, v.cliente = 7, v.codigo = 2041;
    venda(v);
    // The month is padded to two digits: n = 3 falls due on 10/03/2027. The first two are settled
    // and must still get a coupon.
    for (int n = 1; n <= 7; ++n)
        parcela(1, n, n, 7, qPrintable(QString("10/%1/2027").arg(n, 2, 10, QChar('0'))), "14.29",
                n <= 2 ? "Q" : "A");
    const report::PreparedReport r = carne(1);
    ASSERT_EQ(r.pageCount(), 2) << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(r.named(0, "mParcela1").size(), 4u);
    EXPECT_EQ(r.named(1, "mParcela2").size(), 3u);
    EXPECT_EQ(texto(r, "mParcela1"), "1 / 7|2 / 7|3 / 7|4 / 7|5 / 7|6 / 7|7 / 7");
    EXPECT_EQ(texto(r, "mVencimento2").split('|').first(), "10/01/2027");
    EXPECT_EQ(texto(r, "mValor1").split('|').last(), "R$ 14,29");
    EXPECT_EQ(texto(r, "lbCodigoVenda2").split('|').first(), "2041");
    EXPECT_EQ(texto(r, "lbNomeEmpresaCapa"), QString::fromUtf8("LOJA DO JOSÉ"));
    EXPECT_EQ(texto(r, "lbCliente"), QString::fromUtf8("Cliente:12 / JOÃO DA SILVA"));
    EXPECT_EQ(texto(r, "mNomeCliente1").split('|').first(), QString::fromUtf8("JOÃO DA SILVA"));
    EXPECT_EQ(r.named(0, "lbTexto1").size(), 0u);  // no company header, only the name

    // An empty company register prints empty names.
    exec("DELETE FROM dados_empresa");
    // The names of several coupons come joined by bars, so the bars go before comparing with
    // nothing.
    EXPECT_EQ(texto(carne(1), "lbNomeEmpresa1").remove('|'), "");
}

// The refusals in their order, each with nothing shown.
TEST_F(Carne, RefusalsInOrder) {
    // Each case passes the checks of the cases before it. The open sale also lacks a payment form
    // and instalments, so its message shows that the situation is looked at first.
    struct Caso {
        const char *situacao, *forma;
        bool parcelas;
        const char* mensagem;
    } casos[] = {
        {"C", "P", true,
         "A venda está cancelada, não é possível emitir um carnê de uma venda cancelada."},
        {"A", nullptr, false,
         "A venda não foi finalizada, não é possível emitir um carnê de uma venda em aberto."},
        {"F", "V", false,
         "Essa venda não foi finalizada a prazo, somente vendas finalizadas a prazo podem gerar "
         "carnê."},
        {"F", "P", false, "Nenhuma parcela encontrada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // The first case leaves an instalment behind; the last one needs a sale without any.
        exec("DELETE FROM contas_receber");
        exec("DELETE FROM vendas");
        Venda v;
        v.situacao = c.situacao, v.forma = c.forma, v.cliente = 7;
        venda(v);
        if (c.parcelas) parcela(1, 1, 1, 1, "10/01/2027", "10");
        // Drops the texts of the previous case, since the whole list is compared below.
        dialogos.clear();
        EXPECT_TRUE(carne(1).isEmpty());
        EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(c.mensagem)});
    }
    dialogos.clear();
    EXPECT_TRUE(carne(99).isEmpty());
    EXPECT_EQ(dialogos.lastText(), QString::fromUtf8("Venda não encontrada, tente outro código"));
}
