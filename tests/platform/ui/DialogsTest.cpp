// The real message boxes, answered from inside their own loop as soon as they show.
#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "platform/db/Waiting.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EscolheArquivo.h"
#include "platform/ui/EsperaBanco.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Runs `answer` on the box the next call shows, once its loop runs.
void whenShown(std::function<void(QMessageBox&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

// An amount keeps "R$" and its figures on one line: "(R$" never ends a line before "65,00)".
TEST(Dialogs, RealBoxesShowTheirTextAsPlainTextAndAnswer) {
    const QString text = QStringLiteral(
        "Cliente <b>ANA</b> & <i>Cia</i> gravado (R$ 65,00; saldo R$ -5,00; R$ em "
        "conta).");
    QString shown;
    whenShown([&](QMessageBox& box) {
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        shown = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ui::showMessage(ui::MessageKind::Information, QStringLiteral("Corvane"), text),
              ui::mrOk);
    const QString inteiro = QStringLiteral("R$") + QChar(0x00A0);
    EXPECT_EQ(shown, QStringLiteral("Cliente <b>ANA</b> & <i>Cia</i> gravado (") + inteiro +
                         QStringLiteral("65,00; saldo ") + inteiro +
                         QStringLiteral("-5,00; R$ em conta)."));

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

// A box that rose over a field while the clerk typed on (a scanner's next code): the characters
// it has no use for reach that field once it closes, in order, and so does the Enter that closed
// it after them, so the code is looked up as a typed one is. An Enter alone only closes the box.
TEST(Dialogs, WhatIsTypedIntoATellingBoxReachesTheFieldItRoseOver) {
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    int enters = 0;
    QObject::connect(campo, &QLineEdit::returnPressed, [&] { ++enters; });
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();
    whenShown([](QMessageBox& box) {
        QTest::keyClicks(&box, QStringLiteral("7893"));
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Aviso"),
                              QStringLiteral("Produto não cadastrado.")),
              ui::mrOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return enters == 1; }, 5000));
    EXPECT_EQ(campo->text(), QStringLiteral("7893"));
    whenShown([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Aviso"), QStringLiteral("Outro."));
    EXPECT_TRUE(QTest::qWaitFor([] { return !ui::EsperaBanco::instancia().guardando(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(enters, 1);
}

// What was typed into a box for a window that closed before it could take it is named as typed,
// never typed elsewhere, and no wait is blamed for it: none took place.
TEST(Dialogs, KeysKeptForAWindowThatClosedAreNamedAsTyped) {
    auto janela = std::make_unique<QWidget>();
    auto* campo = new QLineEdit(janela.get());
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    campo->setFocus();
    whenShown([](QMessageBox& box) {
        QTest::keyClicks(&box, QStringLiteral("ABC12"));
        QTest::keyClick(&box, Qt::Key_Return);
    });
    ui::showMessage(ui::MessageKind::Warning, QStringLiteral("Aviso"), QStringLiteral("Recusado."));
    janela.reset();
    QString aviso;
    whenShown([&](QMessageBox& box) {
        aviso = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !aviso.isEmpty(); }, 5000));
    EXPECT_EQ(aviso,
              QStringLiteral("O que foi digitado não foi usado: a janela em que era digitado "
                             "fechou (\"ABC12 Enter\")."));
}

// Keys kept while a call waited, given back once it ended: one of them (F8) opens a window. That
// window runs the giving back in its own loop while it is open: the keys typed for the window it
// covers are named as it opens, and what its own call kept reaches it there, not once it closed.
TEST(Dialogs, AWindowAKeyGivenBackOpensTakesItsOwnKeysWhileOpen) {
    ui::EsperaBanco& espera = ui::EsperaBanco::instancia();
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    QDialog dialogo(&janela);
    auto* seu = new QLineEdit(&dialogo);
    QString noDialogo, aviso;
    bool chamou = false;
    // The dialog's own call, once it is up with nothing over it: "12" typed meanwhile is kept.
    QTimer vigia;
    QElapsedTimer relogio;
    relogio.start();
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // Its keys never came: the dialog is closed, so the test fails instead of hanging.
        if (relogio.elapsed() > 8000 && dialogo.isVisible()) dialogo.reject();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            aviso = box->text();
            box->button(QMessageBox::Ok)->click();
            return;
        }
        if (!dialogo.isVisible() || QApplication::activeModalWidget() != &dialogo) return;
        if (!chamou) {
            chamou = true;
            seu->setFocus();
            espera.proceed(db::WaitKind::Server, std::chrono::milliseconds(0));
            QTest::keyClicks(seu, QStringLiteral("12"));
            EXPECT_EQ(seu->text(), QString()) << "kept while the call runs";
            espera.settled();
        } else if (seu->text() == u"12") {
            noDialogo = seu->text();
            dialogo.accept();
        }
    });
    vigia.start(20);
    struct F8Abre : QObject {
        QDialog& d;
        explicit F8Abre(QDialog& dd) : d(dd) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F8)
                return false;
            ui::execModal(d);
            return true;
        }
    } f8(dialogo);
    campo->installEventFilter(&f8);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();
    // The clerk's call: F8, then "5" and Enter for the field, all typed while it waits.
    espera.proceed(db::WaitKind::Server, std::chrono::milliseconds(0));
    QTest::keyClick(campo, Qt::Key_F8);
    QTest::keyClicks(campo, QStringLiteral("5"));
    QTest::keyClick(campo, Qt::Key_Return);
    espera.settled();
    EXPECT_TRUE(QTest::qWaitFor([&] { return chamou && !dialogo.isVisible(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !espera.guardando(); }, 5000));
    EXPECT_EQ(noDialogo, QStringLiteral("12"));
    EXPECT_EQ(aviso, QStringLiteral("O que foi digitado não foi usado: outra janela se abriu "
                                    "sobre a janela em que era digitado (\"5 Enter\")."));
    EXPECT_EQ(campo->text(), QString());
}

// A click that reaches a question as it shows was aimed at the window it took the place of (the
// waiting window's "Cancelar", where "Sim" now is): it answers nothing, and the question waits
// for the clerk's own click.
TEST(Dialogs, AClickReachingAQuestionAsItShowsAnswersNothing) {
    bool aberta = false;
    whenShown([&](QMessageBox& box) {
        QAbstractButton *sim = nullptr, *nao = nullptr;
        for (QAbstractButton* b : box.buttons()) (b->text() == u"Sim" ? sim : nao) = b;
        ASSERT_TRUE(sim && nao);
        QTest::mouseClick(sim, Qt::LeftButton);
        QTest::mouseDClick(sim, Qt::LeftButton);
        aberta = box.isVisible();
        QTimer::singleShot(700, nao, [nao] { QTest::mouseClick(nao, Qt::LeftButton); });
    });
    EXPECT_EQ(ui::showMessage(ui::MessageKind::Question, QStringLiteral("Corvane"),
                              QStringLiteral("Deseja emitir um recibo ?")),
              ui::mrNo);
    EXPECT_TRUE(aberta);
}

// The file chooser (backups, pictures) names folders and writes dates in Portuguese whatever
// the machine's language: Qt's own translation leaves the folder's type in English.
TEST(Dialogs, TheFileChooserListsFoldersAndDatesInPortuguese) {
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("backups")));
    const QString caminho = pasta.path() + QStringLiteral("/backups");
    test::ScriptedDialogs dialogs;
    QString tipo, data;
    dialogs.onModal([&](QDialog& d) {
        QAbstractProxyModel* lista = static_cast<QFileDialog&>(d).proxyModel();
        ASSERT_NE(lista, nullptr);
        auto* arquivos = qobject_cast<QFileSystemModel*>(lista->sourceModel());
        ASSERT_NE(arquivos, nullptr);
        // The folder's details arrive from Qt's reading thread.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QModelIndex origem = arquivos->index(caminho);
                tipo = lista->mapFromSource(origem.siblingAtColumn(2)).data().toString();
                data = lista->mapFromSource(origem.siblingAtColumn(3)).data().toString();
                return !data.isEmpty();
            },
            10000));
        // Every column in view, the date's whole.
        auto* vista = d.findChild<QTreeView*>();
        ASSERT_NE(vista, nullptr);
        QApplication::processEvents();
        const int texto = vista->fontMetrics().horizontalAdvance(data) +
                          2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        EXPECT_GE(vista->header()->sectionSize(3), texto);
        EXPECT_LE(vista->header()->length(), vista->viewport()->width());
    });
    ui::escolheArquivo(
        nullptr,
        {QStringLiteral("Abrir"), QStringLiteral("Backup (*.gbk)"), {}, pasta.path(), false});
    EXPECT_EQ(tipo, QStringLiteral("Pasta"));
    EXPECT_EQ(data, QFileInfo(caminho).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

}  // namespace
