/*
 * Drives the instalment editor with key presses and clicks over a list of one instalment, from a
 * script that runs while its modal window is open. A refusal is judged by three things: the last
 * message shown, the widget left with the focus and the list's row, which must stay the same until
 * a correct save. The script has to be handed to the dialogs before the editor opens, since the
 * checks run inside it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>

#include "core/Funcoes.h"
#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/MemoZk.h"
#include "documents/uManutParcela.h"
#include "platform/db/DataSet.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// The instalment editor through its keys: a due date that does not exist gets back the date it
// held, an amount that is none and remarks the database cannot store are refused at "Gravar",
// and only a correct instalment reaches the list.
TEST(ManutParcela, WrongDateAmountOrRemarksLeaveTheInstalmentAsItWas) {
    test::ReiniciaAmbiente();
    test::SchemaDatabase banco;
    test::ScriptedDialogs dialogos;
    QObject dono;
    db::DataSet* lista = parcelas::NovaLista(&dono);
    // One instalment of R$ 50,00 due on 10/04/2026 without remarks, which linha gives as
    // 10/04/2026|50,00| with nothing after the last bar.
    parcelas::Preenche(*lista, {QDate(2026, 4, 10)}, {db::Currency::fromUnits(50)}, QString(), 0,
                       QString());
    const auto linha = [&]() -> QString {
        return lista->field(QStringLiteral("DATA_VENCIMENTO"))
                   .asDate()
                   .toString(QStringLiteral("dd/MM/yyyy")) +
               u'|' + lista->field(QStringLiteral("VALOR")).asCurrency().toString(2) + u'|' +
               lista->field(QStringLiteral("OBSERVACOES")).asString();
    };
    TfManutParcela e;
    const auto foco = [] { return QApplication::focusWidget(); };
    dialogos.onModal([&](QDialog&) {
        ASSERT_TRUE(test::ativaJanela(e));
        ASSERT_EQ(foco(), e.edDataVencimento);
        QTest::keyClicks(foco(), QStringLiteral("31022026"));
        QTest::keyClick(foco(), Qt::Key_Tab);
        EXPECT_EQ(dialogos.lastText(),
                  QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa"));
        EXPECT_EQ(e.edDataVencimento->text(), QStringLiteral("10/04/2026"));
        EXPECT_EQ(foco(), e.edDataVencimento);

        const struct {
            const char *valor, *observacoes;
            QString mensagem;
            QWidget* campo;
        } recusas[] = {
            {"10.5", "", core::MensagemValorInvalido(QStringLiteral("Valor da Parcela")),
             e.edValor},
            {"40", "pago 😀",
             core::MensagemCaractereInvalido(QStringLiteral("Observações"), QStringLiteral("😀")),
             e.edObservacoes},
        };
        // The second case types a good amount, 40, with bad remarks; the row must still show
        // 50,00, so a save never takes one field and leaves the other.
        for (const auto& r : recusas) {
            e.edValor->setFocus();
            e.edValor->selectAll();
            QTest::keyClicks(e.edValor, QString::fromUtf8(r.valor));
            e.edObservacoes->setPlainText(QString::fromUtf8(r.observacoes));
            e.btnGravar->click();
            EXPECT_EQ(dialogos.lastText(), r.mensagem);
            EXPECT_EQ(foco(), r.campo);
            EXPECT_EQ(linha(), QStringLiteral("10/04/2026|50,00|"));
        }
        // The amount still holds the 40 typed in the last refused case, so correcting the remarks
        // is enough and the row ends at 40,00.
        e.edObservacoes->setPlainText(QStringLiteral("pago à vista"));
        e.btnGravar->click();
    });
    e.abre(*lista, QStringLiteral("Parcela"));
    EXPECT_EQ(linha(), QStringLiteral("10/04/2026|40,00|pago à vista"));
}

}  // namespace
