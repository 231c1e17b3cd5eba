/*
 * Drives the window that creates new receivables: it splits a total into instalments, lets one be
 * edited and saves them for a customer. `naTela` opens a new form and runs the test's steps while
 * it is open; `grade` turns the instalment grid into text lines to compare. The first test goes
 * from generating to the stored rows, the second checks that bad text put into the instalment
 * count is refused however it arrives.
 */
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "core/controls/BitBtnZk.h"
#include "core/controls/ComboBoxZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/LabelZk.h"
#include "finance/receivables/uNovosLancamentosContasReceber.h"
#include "tests/finance/FinanceiroFixture.h"
#include "tests/support/ScriptedDialogs.h"

using namespace fin;

namespace {

class NovosLancamentosForm : public Financeiro {
protected:
    test::ScriptedDialogs dialogos;

    // Shows the form and runs `f` while it is open, as the list's button does.
    void naTela(const std::function<void(TfNovosLancamentosContasReceber&)>& f) {
        // The form is destroyed when this call returns, so what was saved is checked in the
        // database afterwards.
        TfNovosLancamentosContasReceber tela;
        dialogos.onModal([&](QDialog&) { f(tela); });
        tela.showModal();
    }
    // Takes the due date, number, value and value less discount. `item` returns null for a cell
    // that was never filled, so these columns must be filled in each row.
    static QStringList grade(const TfNovosLancamentosContasReceber& t) {
        QStringList l;
        for (int r = 0; r < t.DBGParcelas->rowCount(); ++r) {
            QStringList c;
            for (int k : {0, 2, 3, 6}) c << t.DBGParcelas->item(r, k)->text();
            l << c.join(QLatin1Char(' '));
        }
        return l;
    }
};

}  // namespace

TEST_F(NovosLancamentosForm, GeneratesEditsAndSavesOnlyWhatAddsUpToTheTotal) {
    naTela([&](TfNovosLancamentosContasReceber& t) {
        t.edDataEmissao->setText(QStringLiteral("10/01/2025"));
        t.edValorTotal->setText(QStringLiteral("R$ 100,00"));
        t.cbNroTodo->setCurrentIndex(0);
        t.edNroTodo->setText(QStringLiteral("30"));
        t.edParcelas->setText(QStringLiteral("3"));
        t.btnGerarParcelasClick();
        // Each date is 30 days after the one before, starting from the issue date. 100,00 / 3
        // gives 33,33 and the odd cent goes to the last instalment.
        EXPECT_EQ(grade(t), (QStringList{QStringLiteral("09/02/2025 1 R$ 33,33 R$ 33,33"),
                                         QStringLiteral("11/03/2025 2 R$ 33,33 R$ 33,33"),
                                         QStringLiteral("10/04/2025 3 R$ 33,34 R$ 33,34")}));
        // A bad count keeps the grid and says why.
        t.edCarencia->clear();
        t.btnGerarParcelasClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O campo da carência de dias precisa ser preenchido."));
        EXPECT_EQ(t.DBGParcelas->rowCount(), 3);
        t.edCarencia->setText(QStringLiteral("0"));

        // A discount above the value is refused in the dialog; one within it is taken.
        t.DBGParcelas->selectRow(1);
        // Queued first, since the edit button opens its dialog and waits. A discount of 40,00 on
        // 33,33 would leave -6,67, so the dialog refuses it and stays open for the second try.
        dialogos.onModal([&](QDialog&) {
            t.alteraParcela->edDesconto->setText(QStringLiteral("R$ 40,00"));
            t.alteraParcela->btnConfirmar->click();
            EXPECT_EQ(dialogos.lastText(),
                      QStringLiteral("O valor da parcela não pode ficar negativo."));
            t.alteraParcela->edDesconto->setText(QStringLiteral("R$ 3,33"));
            t.alteraParcela->edValor->setText(QStringLiteral("R$ 33,34"));
            t.alteraParcela->btnConfirmar->click();
        });
        t.btnAlterarParcelaClick();
        EXPECT_EQ(grade(t)[1], QStringLiteral("11/03/2025 2 R$ 33,34 R$ 30,01"));

        t.edCodigo->setText(QStringLiteral("70"));
        // The values add up to 33,33 + 33,34 + 33,34 = 100,01 against a total of 100,00. The 3,33
        // discount plays no part in this sum.
        t.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("O valor total das parcelas é diferente do valor total. Corrija "
                                 "o valor total ou os valores das parcelas e tente novamente."));
        EXPECT_EQ(linhas(QStringLiteral("contas_receber")), 0);
        t.edValorTotal->setText(QStringLiteral("R$ 100,01"));
        t.btnGravarClick();
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Lançamentos de contas a receber gravados com sucesso."));
        EXPECT_EQ(t.DBGParcelas->rowCount(), 0);
        EXPECT_EQ(t.edCodigo->text(), QString());
    });
    // The inner query sorts the rows before LIST joins them. The value is stored before discount,
    // with the discount beside it: 33.34-3.33 is a pair, not a subtraction.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LIST(valor || '-' || desconto, ' ') FROM (SELECT "
                                     "valor, desconto FROM contas_receber WHERE id_cliente = 7 "
                                     "ORDER BY numero_parcela)"))
                  .toString(),
              QStringLiteral("33.33-0.00 33.34-3.33 33.34-0.00"));
}

// A count pasted with a fraction or a letter is refused at once naming the field, as typing it
// is: the count stays what it was, never read as another number.
TEST_F(NovosLancamentosForm, AFractionOrLetterPastedInTheCountIsRefusedNamingIt) {
    naTela([&](TfNovosLancamentosContasReceber& t) {
        // Focus and key events need an active window, so nothing is tried until it is one.
        t.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        // Pasted by the keys, dropped, or by the middle button where the system has a selection.
        enum Como { Cola, Solta, Meio };
        for (const Como como : {Cola, Solta, Meio})
            for (const char* colado : {"12a", "2,5"}) {
                if (como == Meio && !QApplication::clipboard()->supportsSelection()) continue;
                SCOPED_TRACE(std::string(colado) + " " + std::to_string(int(como)));
                // With the old count selected, an accepted paste would replace it and show in the
                // text check.
                t.edParcelas->setFocus();
                t.edParcelas->selectAll();
                // The tip is shared by the whole application, so the previous pass's one is
                // dismissed first.
                QToolTip::hideText();
                const QString texto = QString::fromLatin1(colado);
                if (como == Cola) {
                    QApplication::clipboard()->setText(texto);
                    QTest::keyClick(t.edParcelas, Qt::Key_V, Qt::ControlModifier);
                } else if (como == Solta) {
                    // Data and event can live on the stack because `sendEvent` delivers before it
                    // returns.
                    QMimeData dados;
                    dados.setText(texto);
                    QDropEvent solta(QPointF(2, 2), Qt::CopyAction, &dados, Qt::LeftButton,
                                     Qt::NoModifier);
                    QApplication::sendEvent(t.edParcelas, &solta);
                } else {
                    QApplication::clipboard()->setText(texto, QClipboard::Selection);
                    QTest::mouseClick(t.edParcelas, Qt::MiddleButton);
                }
                // The starting 1 survives each pass: 12a is not cut to 12, nor 2,5 read as 2 or
                // 25.
                EXPECT_EQ(t.edParcelas->text(), QStringLiteral("1"));
                EXPECT_TRUE(QToolTip::isVisible());
                EXPECT_TRUE(QToolTip::text().startsWith(
                    QStringLiteral("O campo \"Número de Parcelas\" aceita somente números")))
                    << QToolTip::text().toStdString();
            }
        // The refusal is told by the tip alone, without a dialog.
        EXPECT_TRUE(dialogos.texts().isEmpty());
    });
}
