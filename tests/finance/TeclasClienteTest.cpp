// F5 and F7 on a person's code open what the buttons beside it open: the customer's and the
// seller's codes of the receivable and the received-cheque entry forms, and the other forms with
// a person's code.
#include <QTest>
#include <tuple>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/cheques_cards/uDadosChequesEmitidos.h"
#include "finance/cheques_cards/uDadosChequesRecebidos.h"
#include "finance/payables/uQuitaVariasContasPagar.h"
#include "finance/receivables/uDadosContasReceber.h"
#include "finance/receivables/uManutRecibosClientes.h"
#include "finance/receivables/uQuitaVariasContasReceber.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

class TeclasCliente : public Financeiro {
protected:
    // Each key typed in its field of the shown form, and the window it opened (none: nullptr);
    // then the customer's search button switched off, its key opening nothing nor reaching the
    // field.
    template <class F>
    void confere() {
        F f;
        f.Operacao = QStringLiteral("Novo");
        dialogos.onModal([&](QDialog&) {
            const struct {
                TEditZk* campo;
                Qt::Key tecla;
                const char* abre;
            } casos[] = {{f.edCodCli, Qt::Key_F5, "TfManutClientes"},
                         {f.edCodCli, Qt::Key_F7, "TfDadosClientes"},
                         {f.edCodVen, Qt::Key_F5, "TfManutVendedores"},
                         {f.edCodVen, Qt::Key_F7, nullptr}};
            for (const auto& c : casos) {
                SCOPED_TRACE(c.tecla == Qt::Key_F5 ? "F5" : "F7");
                const size_t antes = dialogos.modalClasses.size();
                c.campo->setFocus();
                QTest::keyClick(c.campo, c.tecla);
                if (!c.abre) {
                    EXPECT_EQ(dialogos.modalClasses.size(), antes);
                    continue;
                }
                ASSERT_EQ(dialogos.modalClasses.size(), antes + 1);
                EXPECT_EQ(dialogos.modalClasses.back(), QLatin1String(c.abre));
            }
            f.btnBCli->setEnabled(false);
            f.edCodCli->setText(QStringLiteral("70"));
            const size_t antes = dialogos.modalClasses.size();
            QTest::keyClick(f.edCodCli, Qt::Key_F5);
            EXPECT_EQ(dialogos.modalClasses.size(), antes);
            EXPECT_EQ(f.edCodCli->text(), QStringLiteral("70"));
            f.btnFechar->click();
        });
        f.showModal();
    }
    test::ScriptedDialogs dialogos;
};

}  // namespace

TEST_F(TeclasCliente, ReceivableFormKeysOpenTheListsAndANewCustomer) {
    confere<TfDadosContasReceber>();
}

TEST_F(TeclasCliente, ReceivedChequeFormKeysOpenTheListsAndANewCustomer) {
    confere<TfDadosChequesRecebidos>();
}

// The issued-cheque and receipt forms (F5 and F7 on the code) and the several-instalment settle
// screens (F5 on the person's code and on the document): each key typed in its field opens the
// same window as a click on its button.
TEST_F(TeclasCliente, KeysOnOtherFormsOpenWhatTheirButtonsOpen) {
    using Caso = std::tuple<TEditZk*, Qt::Key, QAbstractButton*>;
    const auto confere = [&](ui::FormBase& f, std::initializer_list<Caso> casos) {
        SCOPED_TRACE(f.metaObject()->className());
        dialogos.onModal([&](QDialog&) {
            for (const auto& [campo, tecla, botao] : casos) {
                SCOPED_TRACE(campo->objectName().toStdString() +
                             (tecla == Qt::Key_F5 ? " F5" : " F7"));
                ASSERT_TRUE(botao->isEnabled());
                campo->setFocus();
                const QString pelaTecla =
                    dialogos.abertoPor([&] { QTest::keyClick(campo, tecla); });
                EXPECT_FALSE(pelaTecla.isEmpty());
                EXPECT_EQ(pelaTecla, dialogos.abertoPor([&] { botao->click(); }));
            }
            f.close();
        });
        f.showModal();
    };
    TfDadosChequesEmitidos cheque;
    confere(cheque, {{cheque.edCodFor, Qt::Key_F5, cheque.btnBFor},
                     {cheque.edCodFor, Qt::Key_F7, cheque.btnNFor}});
    TfDadosRecibosClientes recibo;
    recibo.Operacao = QStringLiteral("Novo");
    confere(recibo, {{recibo.edCodCli, Qt::Key_F5, recibo.btnBCli},
                     {recibo.edCodCli, Qt::Key_F7, recibo.btnNCli}});
    TfQuitaVariasContasPagar pagar;
    confere(pagar, {{pagar.edCodPessoa, Qt::Key_F5, pagar.btnBPessoa},
                    {pagar.edDocumento, Qt::Key_F5, pagar.btnBPessoa}});
    TfQuitaVariasContasReceber receber;
    confere(receber, {{receber.edCodPessoa, Qt::Key_F5, receber.btnBPessoa},
                      {receber.edDocumento, Qt::Key_F5, receber.btnBPessoa}});
}

// The several-instalment screens: a person's code typed over and back (the name emptied the
// moment it changed) is looked up again on leaving, its name and instalments shown, though the
// code reads as it did when the field was entered.
TEST_F(TeclasCliente, SeveralInstalmentsLookTheCodeUpAgainAfterItWasTypedOver) {
    sql(QStringLiteral(
        "INSERT INTO fornecedores (id_fornecedor, codigo, razao) VALUES (5, 50, 'FORNECE')"));
    sql(
        QStringLiteral("INSERT INTO contas_receber (id_conta_receber, lancamento, id_cliente, "
                       "valor, situacao, data_emissao, data_vencimento) VALUES (1, 1, 7, 40, "
                       "'A', CURRENT_DATE, CURRENT_DATE)"));
    sql(
        QStringLiteral("INSERT INTO contas_pagar (id_conta_pagar, lancamento, id_fornecedor, "
                       "valor, situacao, data_emissao, data_vencimento) VALUES (1, 1, 5, 40, "
                       "'A', CURRENT_DATE, CURRENT_DATE)"));
    TfQuitaVariasContasReceber receber;
    TfQuitaVariasContasPagar pagar;
    const struct {
        finance::TfQuitaVarias& f;
        const char *codigo, *nome;
    } casos[] = {{receber, "70", "BETO"}, {pagar, "50", "FORNECE"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.f.metaObject()->className());
        dialogos.onModal([&](QDialog&) {
            c.f.edCodPessoa->setFocus();
            QTest::keyClicks(c.f.edCodPessoa, QLatin1String(c.codigo));
            c.f.edValor->setFocus();
            EXPECT_EQ(c.f.edNomePessoa->text(), QLatin1String(c.nome));
            c.f.edCodPessoa->setFocus();
            QTest::keyClick(c.f.edCodPessoa, Qt::Key_End);
            QTest::keyClick(c.f.edCodPessoa, Qt::Key_Backspace);
            EXPECT_TRUE(c.f.edNomePessoa->text().isEmpty());
            QTest::keyClicks(c.f.edCodPessoa, QString(QLatin1String(c.codigo)).right(1));
            c.f.edValor->setFocus();
            EXPECT_EQ(c.f.edNomePessoa->text(), QLatin1String(c.nome));
            EXPECT_EQ(c.f.edValorTotal->text(), QStringLiteral("R$ 40,00"));
            c.f.close();
        });
        c.f.showModal();
    }
}
