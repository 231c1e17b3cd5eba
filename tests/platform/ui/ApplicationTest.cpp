#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

TEST(Application, ExceptionInAHandlerBecomesTheErrorBoxAndTheLoopGoesOn) {
    test::ScriptedDialogs dialogs;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("Falhou ao gravar."); });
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
