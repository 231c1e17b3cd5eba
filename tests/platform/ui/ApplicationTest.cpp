#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <QPushButton>
#include <QTimer>
#include <csignal>

#include "platform/db/Connection.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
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

TEST(Application, AnEngineFailureWithAKnownCauseSaysItInPortugueseFirst) {
    const struct {
        long codigo;
        QString inicio;
    } casos[] = {
        // A server that cannot be reached again while the program runs: the connection was lost.
        {isc_network_error,
         QStringLiteral("A conexão com o servidor do banco de dados foi perdida.\r\r")},
        {isc_net_read_err,
         QStringLiteral("A conexão com o servidor do banco de dados foi perdida.\r\r")},
        {isc_dsql_error, QString()},
    };
    for (const auto& c : casos) {
        test::ScriptedDialogs dialogs;
        db::Error e(QStringLiteral("Unable to complete network request to host \"srv\"."),
                    c.codigo);
        e.setDetails({c.codigo}, 0);
        ui::showException(e);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.inicio + e.message());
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
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_EQ(app->run(), 0);
    EXPECT_FALSE(ran);
    ui::clearTerminationRequest();
}

}  // namespace
