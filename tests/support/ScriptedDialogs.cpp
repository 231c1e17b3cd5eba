#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include "tests/support/AtivaJanela.h"

namespace test {

bool ativaJanela(QWidget& janela, int ms) {
    QWidget* w = janela.window();
    const auto ativa = [w] { return QApplication::activeWindow() == w; };
    QElapsedTimer tempo;
    tempo.start();
    // A window shown again soon after it was hidden may still be on its way out at the window
    // manager, which then drops the request: it is asked again until it holds.
    while (!ativa() && tempo.elapsed() < ms) {
        w->activateWindow();
        if (QTest::qWaitFor(ativa, 250)) return true;
    }
    return ativa();
}

ScriptedDialogs::ScriptedDialogs() : previous_(ui::setDialogs(this)) {}
ScriptedDialogs::~ScriptedDialogs() {
    ui::setDialogs(previous_);
}

int ScriptedDialogs::message(ui::MessageKind kind, const QString& title, const QString& text) {
    shown.push_back({kind, title, text});
    if (kind != ui::MessageKind::Question) return ui::mrOk;
    if (answers.empty()) return defaultAnswer;
    int a = answers.front();
    answers.pop_front();
    return a;
}

int ScriptedDialogs::execModal(QDialog& dialog) {
    modalClasses.push_back(QString::fromLatin1(dialog.metaObject()->className()));
    modalNames.push_back(dialog.objectName());
    dialog.setResult(0);
    dialog.show();
    QApplication::processEvents();
    // Under a window manager the window becomes active when the manager says so, and only the
    // active window has a focus widget: the handler drives it as the clerk would, active.
    // A form that closed itself as it showed (it must not open) is never activated.
    if (QGuiApplication::platformName() != u"offscreen" && dialog.isVisible() &&
        !ativaJanela(dialog, 1000)) {
        // A form shown again at once may keep the window system's focus without Qt's widgets
        // hearing that it became active again: then the window itself is what can be awaited.
        const bool ativa = QTest::qWaitFor(
            [&] { return !dialog.isVisible() || dialog.windowHandle()->isActive(); }, 5000);
        EXPECT_TRUE(ativa) << dialog.metaObject()->className();
    }
    if (handlers.empty()) {
        dialog.reject();
    } else {
        auto h = std::move(handlers.front());
        handlers.pop_front();
        h(dialog);
        QApplication::processEvents();
        // A handler that leaves the dialog open means the test expected it to stay: close it the
        // way Esc would, keeping the result it has.
        if (dialog.isVisible()) dialog.hide();
    }
    return dialog.result();
}

QStringList ScriptedDialogs::texts() const {
    QStringList l;
    for (const auto& m : shown) l << m.text;
    return l;
}

QString ScriptedDialogs::abertoPor(const std::function<void()>& acao) {
    const size_t antes = modalClasses.size();
    acao();
    QStringList abertos;
    for (size_t i = antes; i < modalClasses.size(); ++i) abertos << modalClasses[i];
    return abertos.join(u'+');
}

}  // namespace test
