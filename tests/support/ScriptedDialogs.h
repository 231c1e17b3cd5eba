#pragma once
#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "tests/support/QtPrint.h"

namespace test {

struct ShownMessage {
    ui::MessageKind kind;
    QString title;
    QString text;
};

// Replaces every message box and modal show while it lives: records the texts, answers questions
// from a script, and drives modal dialogs with handlers that run while the dialog is shown.
class ScriptedDialogs : public ui::DialogSeam {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    int message(ui::MessageKind kind, const QString& title, const QString& text) override;
    int execModal(QDialog& dialog) override;

    // Answers for the next questions, in order; with none left a question answers `defaultAnswer`.
    void answer(int result) { answers.push_back(result); }
    // Handlers for the next modal dialogs, in order. A handler drives the shown dialog (types,
    // clicks) and the dialog's result code is returned; with none left, the dialog is rejected.
    void onModal(std::function<void(QDialog&)> handler) { handlers.push_back(std::move(handler)); }

    QStringList texts() const;
    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }
    // The class of the one dialog `acao` showed modally; empty for none, the classes joined by
    // "+" for several.
    QString abertoPor(const std::function<void()>& acao);

    std::vector<ShownMessage> shown;
    std::deque<int> answers;
    std::deque<std::function<void(QDialog&)>> handlers;
    std::vector<QString> modalClasses;  // class names of the dialogs shown modally, in order
    std::vector<QString> modalNames;    // and their object names (one class may serve several)
    int defaultAnswer = ui::mrYes;

private:
    ui::DialogSeam* previous_;
};

}  // namespace test
