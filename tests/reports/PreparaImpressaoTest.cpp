/*
 * Drives the two prompts that ask for a sale's code before printing, through their own edit box
 * and button. A handler scripted on `dialogos` runs the test body while the prompt is open; inside
 * it, confirma enters a code and brings back the report of the preview, or an empty one after a
 * refusal. The sales are rows inserted by the fixture, so each expectation ties a row's status and
 * payment form to a message, the text left in the box or a page count.
 */
#include <gtest/gtest.h>

#include "core/ambiente/Vendas.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "reports/sales_stock/uPreparaImpressao.h"
#include "tests/reports/Recibos.h"

using namespace test;

namespace {

class Prompts : public RecibosTeste {
protected:
    // Shows the prompt and runs `f` while it is open.
    void naTela(TfPreparaImpressao& p, const std::function<void()>& f) {
        // Set before showModal, because the body can only run from inside that call.
        dialogos.onModal([&](QDialog&) { f(); });
        p.showModal();
    }
    // Types the code and confirms; what a preview showed meanwhile.
    report::PreparedReport confirma(TfPreparaImpressao& p, const QString& codigo) {
        p.edCodigo->setText(codigo);
        report::PreparedReport r;
        // The cast is unchecked: the only dialog that may reach this handler is a preview.
        dialogos.onModal([&](QDialog& d) { r = static_cast<report::PreviewDialog&>(d).report(); });
        p.btnConfirmar->click();
        // The handler refers to the local `r`, so it must not outlive this call; after a refused
        // code it would still be waiting.
        dialogos.handlers.clear();
        return r;
    }
};

}  // namespace

// The receipt prompt: the empty code is refused where it stands, a missing or cancelled sale
// empties the code; an open sale prints, previewed in A4 even on a direct-print workstation.
TEST_F(Prompts, SaleReceiptPrompt) {
    Venda v;
    venda(v);
    // The same struct gives the second row: sale 101 stays open, sale 102 is cancelled.
    v.id = 2, v.codigo = 102, v.situacao = "C";
    venda(v);
    item(1, 1, 1, "1", "10");
    tamanho("A4");
    AmbVendas().AMB_Vendas_ImprimirDiretoImpressora = true;
    TfPreparaImpressaoVenda p;
    naTela(p, [&] {
        EXPECT_EQ(p.windowTitle(),
                  QString::fromUtf8("Preencha com o código da venda e clique em confirmar"));
        EXPECT_TRUE(p.edCodigo->text().isEmpty());
        EXPECT_TRUE(confirma(p, "").isEmpty());
        EXPECT_EQ(dialogos.lastText(), "Preencha o código da venda e tente novamente.");
        EXPECT_TRUE(confirma(p, "999").isEmpty());
        EXPECT_EQ(dialogos.lastText(),
                  QString::fromUtf8("Venda não cadastrada. Tente outro código."));
        EXPECT_TRUE(p.edCodigo->text().isEmpty());
        // The leading zero still finds sale 102, and the message repeats the code as typed.
        EXPECT_TRUE(confirma(p, "0102").isEmpty());
        EXPECT_EQ(dialogos.lastText(),
                  QString::fromUtf8("A venda de código 0102 está cancelada, uma "
                                    "venda cancelada não pode ser impressa."));
        EXPECT_TRUE(p.edCodigo->text().isEmpty());
        // Forgets the refusals above, so that the check for no dialogs below speaks of sale 101
        // alone.
        dialogos.clear();
        const report::PreparedReport r = confirma(p, "101");
        EXPECT_FALSE(r.isEmpty());
        EXPECT_TRUE(dialogos.shown.empty());
        EXPECT_TRUE(RelatoriosVendas().Operacao.isEmpty());
        EXPECT_EQ(p.edCodigo->text(), "101");  // the prompt stays for another code
    });
}

// The booklet prompt tests the status before the payment form.
TEST_F(Prompts, BookletPromptRefusesInOrder) {
    // The first two cases fix the order: a cancelled sale with the accepted form "P" is refused
    // for its status, and an open sale with no form at all is told it is open, not that its form
    // is wrong.
    struct Caso {
        const char *situacao, *forma, *mensagem;
    } casos[] = {
        {"C", "P",
         "A venda de código 101 está cancelada, uma venda cancelada não pode gerar um carnê "
         "para impressão."},
        {"A", nullptr,
         "A venda de código 101 está em aberto, uma venda em aberto não pode gerar um carnê."},
        {"F", "C",
         "A venda de código 101 não foi finalizada a prazo somente vendas finalizadas a prazo "
         "podem gerar um carnê."},
    };
    TfPreparaImpressaoCarne p;
    naTela(p, [&] {
        EXPECT_EQ(p.windowTitle(), QString::fromUtf8("Digite o Código de Venda"));
        for (const Caso& c : casos) {
            // Each case inserts the default id 1 and code 101 again, so the previous row has to go
            // first.
            exec("DELETE FROM vendas");
            Venda v;
            v.situacao = c.situacao, v.forma = c.forma;
            venda(v);
            EXPECT_TRUE(confirma(p, "101").isEmpty());
            EXPECT_EQ(dialogos.lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_TRUE(p.edCodigo->text().isEmpty());
        }
        // The last case left a finished sale of form "C"; changing the form to "P" lifts the one
        // refusal left, and customer 7 is also the default customer of the instalment.
        exec("UPDATE vendas SET forma_pagamento = 'P', id_cliente = 7");
        parcela(1, 1, 1, 1, "10/01/2027", "10");
        EXPECT_EQ(confirma(p, "101").pageCount(), 1);
    });
}
