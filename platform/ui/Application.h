#pragma once
#include <QApplication>
#include <functional>

namespace ui {

// No exception crosses the event loop: each one is caught here and shown in the standard error
// box, and the loop goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Runs the loop unless termination was requested before it started.
    int run();
};

// Installs Qt's own Brazilian Portuguese translation (done by the constructor); false when the
// installation lacks it, and Qt's texts stay in English.
bool installQtTranslation();

// Runs f; an exception becomes the standard error box. For code outside notify() (timers, posted
// calls).
void guarded(const std::function<void()>& f);
void showException(const std::exception& e);

// Writes the log line of the box showException shows: the text shown and the failure itself. The
// program's core sets it, so the line names the window as every other box's does; without it, a
// plain line.
using ExceptionLog = void (*)(const QString& shown, const std::exception& e);
void setExceptionLog(ExceptionLog log);

// What the clerk reads for a lost server outside a save: what happened and what to do.
QString lostServerText();

}  // namespace ui
