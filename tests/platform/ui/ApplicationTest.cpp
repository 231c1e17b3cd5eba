#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/ui/Application.h"
#include "platform/ui/Atalhos.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Signals.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

TEST(Application, ExceptionInAHandlerBecomesTheErrorBoxAndTheLoopGoesOn) {
    test::ScriptedDialogs dialogs;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw std::runtime_error("Falhou ao gravar."); });
    bool after = false;
    QTimer::singleShot(0, [&] { button.click(); });
    QTimer::singleShot(0, [&] {
        after = true;
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(after);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "Falhou ao gravar.");
}

// A lost server is told in Portuguese alone, the engine's words left to the log.
TEST(Application, AnEngineFailureThatLosesTheServerIsToldInPortugueseAlone) {
    const QString perdida = QStringLiteral(
        "A conexão com o servidor do banco de dados foi perdida. Aguarde o servidor voltar: o "
        "programa se reconecta sozinho. Depois tente de novo.");
    const struct {
        long codigo;
        QString texto;  // empty: the engine's text alone
    } casos[] = {
        // A server that cannot be reached again while the program runs: the connection was lost.
        {isc_network_error, perdida},
        {isc_net_read_err, perdida},
        // A forwarder whose server is starting again turns the link away in the engine's words.
        {isc_connect_reject, perdida},
        {isc_net_server_shutdown, perdida},
        {isc_dsql_error, QString()},
    };
    for (const auto& c : casos) {
        test::ScriptedDialogs dialogs;
        db::Error e(QStringLiteral("Unable to complete network request to host \"srv\"."),
                    c.codigo);
        e.setDetails({c.codigo}, 0);
        ui::showException(e);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.texto.isEmpty() ? e.message() : c.texto);
    }
}

// A termination signal (a logout, the system shutting down) ends the loop as an end asked from
// outside, so no closing question is shown.
TEST(Application, TerminationSignalEndsTheLoopAsAnEndAskedFromOutside) {
    ui::blockTerminationSignals();
    ui::quitOnTerminationSignals();
    ASSERT_FALSE(ui::terminationRequested());
    QTimer::singleShot(0, [] { pthread_kill(pthread_self(), SIGTERM); });
    QTimer guarda;  // only if the signal went unread
    guarda.callOnTimeout([] { QCoreApplication::exit(1); });
    guarda.start(60000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ui::terminationRequested());
    ui::clearTerminationRequest();
}

TEST(Application, TerminationRequestedBeforeTheLoopEndsItAtOnce) {
    ui::requestTermination();
    auto* app = static_cast<ui::Application*>(QCoreApplication::instance());
    bool ran = false;
    // Tied to this test: the loop never ran it, and a later test's loop must not either.
    QObject dono;
    QTimer::singleShot(0, &dono, [&] { ran = true; });
    EXPECT_EQ(app->run(), 0);
    EXPECT_FALSE(ran);
    ui::clearTerminationRequest();
    // The request ended a loop that was not running, which Qt keeps for the next loop: once it
    // is cleared, a dialog's or a network wait's loop in a later test of the process runs again.
    QEventLoop depois;
    bool rodou = false;
    QTimer::singleShot(0, &depois, [&] {
        rodou = true;
        depois.quit();
    });
    depois.exec();
    EXPECT_TRUE(rodou);
}

// Qt's own windows come up in Portuguese: a text field's context menu, the standard buttons and
// the file dialog the program opens for backups and exports.
TEST(Application, QtsOwnMenusAndDialogsSpeakPortuguese) {
    ASSERT_TRUE(ui::installQtTranslation());
    QLineEdit campo(QStringLiteral("texto"));
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList itens;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) itens << ui::semAtalho(a->text()).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(itens.contains(QStringLiteral("Copiar")))
        << itens.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(itens.contains(QStringLiteral("Colar")))
        << itens.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(itens.contains(QStringLiteral("Paste")))
        << itens.join(QLatin1Char(',')).toStdString();

    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(ui::semAtalho(botoes.button(QDialogButtonBox::Cancel)->text()),
              QStringLiteral("Cancelar"));

    // The file and print dialogs take their captions from the same translation.
    for (const auto& [contexto, ingles] :
         {std::pair{"QFileDialog", "Look in:"}, std::pair{"QFileDialog", "File &name:"},
          std::pair{"QPrintDialog", "Print"}})
        EXPECT_NE(QCoreApplication::translate(contexto, ingles), QString::fromUtf8(ingles))
            << contexto << " " << ingles;
}

// Enter on a focused button presses it once, on the program's forms (whose buttons are no
// default ones, so that Enter in an edit clicks nothing) and on any other window; Enter in an
// edit or on a check box, and Ctrl+Enter, press nothing.
TEST(Application, EnterPressesTheFocusedButtonOnly) {
    ui::FormBase form;
    QWidget janela;
    for (QWidget* dono : {static_cast<QWidget*>(&form), &janela}) {
        SCOPED_TRACE(dono->metaObject()->className());
        auto* edit = new QLineEdit(dono);
        auto* gravar = new QPushButton(QStringLiteral("Gravar"), dono);
        auto* fechar = new QPushButton(QStringLiteral("Fechar"), dono);
        auto* marca = new QCheckBox(QStringLiteral("Ativo"), dono);
        int gravou = 0, fechou = 0;
        QObject::connect(gravar, &QPushButton::clicked, [&] { ++gravou; });
        QObject::connect(fechar, &QPushButton::clicked, [&] { ++fechou; });
        dono->show();
        QTest::keyClick(gravar, Qt::Key_Return);
        QTest::keyClick(gravar, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(gravou, 2);
        EXPECT_EQ(fechou, 0);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(marca, Qt::Key_Return);
        QTest::keyClick(fechar, Qt::Key_Return, Qt::ControlModifier);
        fechar->setEnabled(false);
        QTest::keyClick(fechar, Qt::Key_Return);
        EXPECT_EQ(gravou, 2);
        EXPECT_EQ(fechou, 0);
        EXPECT_FALSE(marca->isChecked());
        dono->hide();
    }
}

}  // namespace
