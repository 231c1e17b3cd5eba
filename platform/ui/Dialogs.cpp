#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/Waiting.h"
#include "platform/ui/EsperaBanco.h"

namespace ui {
namespace {

// A click that reaches a box's buttons before the box was seen was aimed at the window it took
// the place of (the waiting window's "Cancelar" where "Sim" now is): it answers nothing. Keys
// answer at once. A box that only tells something rose over a field the clerk may still be
// typing in (a scanner's next code): the characters it has no use for are kept for that field,
// typed there once the box closes; its own keys (Enter, Esc, Space, Tab) stay its own.
class SemCliqueCedo final : public QObject {
public:
    static constexpr qint64 kVisivelMs = 500;
    explicit SemCliqueCedo(QMessageBox& box, QWidget* campo = nullptr)
        : QObject(&box), box_(box), campo_(campo) {
        box.installEventFilter(this);
    }
    void vigia(QAbstractButton* b) { b->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &box_ && e->type() == QEvent::Show) mostrada_.start();
        if (o != &box_ &&
            (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick))
            return !mostrada_.isValid() || mostrada_.elapsed() < kVisivelMs;
        if (campo_ && e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const bool modificada =
                k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!modificada && !k->text().isEmpty() && k->text().at(0).isPrint() &&
                k->key() != Qt::Key_Space) {
                EsperaBanco::instancia().guarda({k->key(), k->modifiers(), k->text(), {}}, campo_);
                guardou_ = true;
                return true;
            }
        }
        // A code typed into the box ends with the scanner's Enter: it closes the box and reaches
        // the field after the code, so the code is looked up as a typed one is. The box's
        // default button may take Enter as a shortcut, before any key press is sent.
        if (campo_ && guardou_ &&
            (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const bool modificada =
                k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!modificada && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                EsperaBanco::instancia().guarda({k->key(), k->modifiers(), k->text(), {}}, campo_);
                guardou_ = false;
            }
        }
        return false;
    }

private:
    QMessageBox& box_;
    QPointer<QWidget> campo_;
    QElapsedTimer mostrada_;
    bool guardou_ = false;  // characters were kept since the last Enter
};

// An amount of money reads whole on one line: the box never wraps between "(R$" and "65,00)".
QString valoresInteiros(QString text) {
    static const QRegularExpression valor(QStringLiteral("R\\$ (?=-?\\d)"));
    return text.replace(valor, QStringLiteral("R$") + QChar(0x00A0));
}

// Whether the box being shown tells the refused password (the password window follows it).
bool senhaDitaAgora();

class RealDialogs : public DialogSeam {
public:
    int message(MessageKind kind, const QString& title, const QString& text) override {
        // The box that tells the refused password comes before the window that asks the new
        // one: nothing typed into it is the field's.
        const bool paraCampo = kind != MessageKind::Question && !senhaDitaAgora();
        QWidget* campo = paraCampo ? QApplication::focusWidget() : nullptr;
        QMessageBox box;
        auto* cedo = new SemCliqueCedo(box, campo);
        box.setWindowTitle(title);
        box.setTextFormat(Qt::PlainText);  // texts carry user data, never markup
        box.setText(valoresInteiros(text));
        switch (kind) {
            case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
            case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
            case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
            case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
        }
        if (kind != MessageKind::Question) {
            cedo->vigia(box.addButton(QMessageBox::Ok));
            box.exec();
            EsperaBanco::instancia().entregaGuardadas();
            return mrOk;
        }
        QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
        cedo->vigia(yes);
        cedo->vigia(no);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);  // Esc and the close button answer "Não"
        box.exec();
        return box.clickedButton() == yes ? mrYes : mrNo;
    }
    int execModal(QDialog& dialog) override { return dialog.exec(); }
};

RealDialogs realDialogs;
DialogSeam* current = &realDialogs;
bool terminate = false;
quint64 shown = 0;
Question question = nullptr;

}  // namespace

void setQuestion(Question q) {
    question = q;
}

int ask(const QString& text) {
    if (question) return question(text);
    return showMessage(MessageKind::Question, QStringLiteral("Confirme"), text) == mrYes ? mrYes
                                                                                         : mrNo;
}

DialogSeam& dialogs() {
    return *current;
}

DialogSeam* setDialogs(DialogSeam* seam) {
    DialogSeam* old = current;
    current = seam ? seam : &realDialogs;
    return old;
}

namespace {
SenhaRecusada senhaRecusada = nullptr;
bool senhaDita = false;  // the next box tells the refusal
bool senhaDitaAgora() {
    return senhaDita;
}
}  // namespace

void setSenhaRecusada(SenhaRecusada pede) {
    senhaRecusada = pede;
}

QString textoSenhaRecusada(const QString& feito) {
    senhaDita = true;
    return QStringLiteral(
               "O servidor do banco de dados recusou a senha guardada nesta estação (a senha do "
               "servidor foi trocada)") +
           feito +
           QStringLiteral(
               " Digite a nova senha na janela a seguir: até lá o programa não tenta de novo.");
}

// A watched reading's window never stays behind the message or window that follows it, nor
// shows over it for a timer's call; a reading the user gave up shows neither (Aside throws).
int showMessage(MessageKind kind, const QString& title, const QString& text) {
    const db::WatchedWork::Aside aside;
    // What the clerk typed while the action waited acts no more once a box tells its end: the
    // box says what was not used.
    const QString naoUsadas = EsperaBanco::instancia().naoUsadas();
    ++shown;
    const int r = current->message(
        kind, title,
        naoUsadas.isEmpty()
            ? text
            : text +
                  QStringLiteral("\n\nO que foi digitado enquanto o programa aguardava não "
                                 "foi usado: \"") +
                  naoUsadas + QStringLiteral("\"."));
    // Once at a time: a failure told while the window is open is not asked again.
    static bool pedindo = false;
    if (std::exchange(senhaDita, false) && senhaRecusada && !pedindo &&
        db::Connection::instance().passwordRefused()) {
        pedindo = true;
        senhaRecusada();
        pedindo = false;
    }
    return r;
}

int execModal(QDialog& dialog) {
    const db::WatchedWork::Aside aside;
    EsperaBanco::instancia().antesDeAbrir();
    ++shown;
    return current->execModal(dialog);
}

quint64 shownCount() {
    return shown;
}

void requestTermination() {
    terminate = true;
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}
bool terminationRequested() {
    return terminate;
}
void clearTerminationRequest() {
    const bool asked = terminate;
    terminate = false;
    // QCoreApplication::exit marks the thread so that every event loop started later ends at once
    // (a dialog, a network wait) until the application's own loop runs. Outside that loop, as in
    // tests, one short run of it clears the mark.
    if (asked && QCoreApplication::instance() && QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

}  // namespace ui
