#include "tests/support/ScriptedDialogs.h"

#include <QApplication>

namespace test {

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
    dialog.setResult(0);
    dialog.show();
    QApplication::processEvents();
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

}  // namespace test
