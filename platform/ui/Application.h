#pragma once
#include <QApplication>
#include <cstdint>
#include <functional>

class QAbstractButton;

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

// The work of a button being pressed (however: a click, Space, Enter, a key, a click made for
// a key): a failure that comes out of it is told as that action's, saying whether anything of it
// was written (nothing, when no transaction committed on its way). Nested actions: the
// innermost speaks.
class AcaoEmCurso {
public:
    explicit AcaoEmCurso(const QAbstractButton& botao);
    ~AcaoEmCurso();
    AcaoEmCurso(const AcaoEmCurso&) = delete;
    AcaoEmCurso& operator=(const AcaoEmCurso&) = delete;

    // The innermost action under way on the user's thread, if any: a failure a form catches and
    // shows while it runs (a form opened by it that could not be read) is told as that action's.
    static const AcaoEmCurso* atual();
    QString palavras() const;
    bool gravou() const;
    // Whether it may have written: a button declared to only read (soLe: a list's "Filtrar") that
    // began no save had nothing to write.
    bool tentouGravar() const;

private:
    const QAbstractButton& botao_;
    int excecoes_;
    std::uint64_t commits_;
    std::uint64_t gravacoes_;
    const AcaoEmCurso* anterior_;
};

// `botao`'s work only reads (a list's "Filtrar"): its failure does not say that nothing was
// written, as if something could have been.
void soLe(QAbstractButton& botao);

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
