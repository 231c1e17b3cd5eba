// The real message boxes, answered from inside their own loop as soon as they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/ui/Dialogs.h"

namespace {

// Runs `answer` on the box the next call shows, once its loop runs.
void whenShown(std::function<void(QMessageBox&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

TEST(Dialogs, RealBoxesShowTheirTextAsPlainTextAndAnswer) {
    const QString text = QStringLiteral("Cliente <b>ANA</b> & <i>Cia</i> gravado.");
    QString shown;
    whenShown([&](QMessageBox& box) {
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        shown = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ui::showMessage(ui::MessageKind::Information, QStringLiteral("Corvane"), text),
              ui::mrOk);
    EXPECT_EQ(shown, text);

    for (const auto& [botao, esperado] :
         {std::pair{"Sim", ui::mrYes}, std::pair{"Não", ui::mrNo}}) {
        whenShown([botao = QString::fromUtf8(botao)](QMessageBox& box) {
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            for (QAbstractButton* b : box.buttons())
                if (b->text() == botao) b->click();
        });
        EXPECT_EQ(ui::showMessage(ui::MessageKind::Question, QStringLiteral("Corvane"),
                                  QStringLiteral("Excluir <u>tudo</u>?")),
                  esperado);
    }
}

}  // namespace
