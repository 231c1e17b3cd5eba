#pragma once
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace ui {

enum class MessageKind { Information, Warning, Question, Error };

// Standard modal results, numbered as the program's callers compare them.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The one seam every message box and every modal show passes through. The program uses the
// real boxes; tests install a scripted seam that records texts and answers.
class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Returns mrOk for a box with one button, mrYes/mrNo for a question.
    virtual int message(MessageKind kind, const QString& title, const QString& text) = 0;
    // Shows the dialog modally and returns its result code.
    virtual int execModal(QDialog& dialog) = 0;
};

DialogSeam& dialogs();
// Installs a seam (nullptr restores the real one); returns the previous one.
DialogSeam* setDialogs(DialogSeam* seam);

int showMessage(MessageKind kind, const QString& title, const QString& text);

// The window for a new database password, set by the program's start-up.
using SenhaRecusada = void (*)();
void setSenhaRecusada(SenhaRecusada pede);
// That the server refused the kept password on a reconnect, `feito` saying what became of the
// work (": não foi possível concluir …; nada foi gravado."), and where the new one is typed: the
// next box shown, which tells it, is followed by that window while the refusal stands.
QString textoSenhaRecusada(const QString& feito);
int execModal(QDialog& dialog);
// A yes/no question a window of this layer asks (a file that would be replaced): through the
// program's question, which logs it with the answer, once the core set it; without it, the plain
// box. Returns mrYes or mrNo.
using Question = int (*)(const QString& text);
void setQuestion(Question ask);
int ask(const QString& text);
// How many messages and modal windows were shown so far: work done on the clerk's behalf (a
// field's exit work before a key acts) tells by it whether the clerk was told something.
quint64 shownCount();

// "End the program" asked before or during the event loop: the main routine and the loop honour it.
void requestTermination();
bool terminationRequested();
void clearTerminationRequest();  // tests only

}  // namespace ui
