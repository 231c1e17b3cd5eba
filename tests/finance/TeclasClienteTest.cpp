// F5 and F7 on the customer's and the seller's codes of the receivable and the received-cheque
// entry forms open what the buttons beside them open.
#include <QTest>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "finance/cheques_cards/uDadosChequesRecebidos.h"
#include "finance/receivables/uDadosContasReceber.h"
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
