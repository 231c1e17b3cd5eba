#include "platform/ui/FormBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <optional>
#include <utility>

#include "platform/db/ErrorCause.h"
#include "platform/ui/Application.h"
#include "platform/ui/ConfereTecla.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyboardFlow.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/Teclas.h"

namespace ui {

namespace {
constexpr int kTitleFrame = 140;
// The server is known to be away (avisaSemConexao).
bool semConexaoAgora = false;
constexpr const char* kEnterMovesOn = "enterMovesOn";
constexpr const char* kLinhaDeStatus = "ui.linhaDeStatus";
// A window manager's frame before the window was ever shown: title bar and each border.
constexpr int kTitleBar = 28;
constexpr int kBorder = 4;
// The most a window takes, frame included: the shops' commonest laptop, 1366x768 less its
// taskbar. A display that reports no taskbar (or a larger one) still opens the window as the
// laptop will.
constexpr QSize kLaptop(1366, 740);
// Below any screen still in use (the headless test screen, 800x600). A 1280x720 laptop whose
// taskbar is a few pixels taller than most is still a screen the windows must stay within.
constexpr QSize kMenorTela(1024, 540);

// A window whose least size was set by hand (the title's room, a fixed size) no longer grows by
// itself when its content needs more (a status text beside the buttons): grown here, so nothing
// is cut. A fixed one stays fixed at the new size.
void growToContent(QWidget& w, bool fixed) {
    if (!w.layout()) return;
    const QSize need = w.layout()->totalMinimumSize();
    if (need.width() <= w.width() && need.height() <= w.height()) return;
    const QSize grown = w.size().expandedTo(need);
    if (fixed) {
        w.setFixedSize(grown);
    } else {
        w.setMinimumSize(w.minimumSize().expandedTo(need));
        w.resize(grown);
    }
}
}  // namespace

QSize espacoNaTela(const QWidget& w) {
    const QScreen* s = w.screen();
    const QSize tela = s ? s->availableGeometry().size() : kLaptop;
    // Below the smallest screen in use (a headless one) it opens as on the laptop.
    if (tela.width() < kMenorTela.width() || tela.height() < kMenorTela.height()) return kLaptop;
    return tela.boundedTo(kLaptop);
}

// Asks before the form does: installed after the form, Qt calls it first.
class FormBase::Guard : public QObject {
public:
    explicit Guard(FormBase& form) : QObject(&form), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        return form_.refusedBeforeActing(watched, e);
    }

private:
    FormBase& form_;
};

FormBase::FormBase(QWidget* parent)
    : QDialog(parent), timer_(new QTimer(this)), guard_(new Guard(*this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (status_) status_->clear();
    });
}

int FormBase::showModal() {
    return execModal(*this);
}

void FormBase::fecharAoMostrar() {
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

QLabel* FormBase::lbStatus() {
    if (!status_) {
        status_ = new QLabel(this);
        status_->setProperty(kLinhaDeStatus, true);
    }
    return status_;
}

void FormBase::mostraStatus(const QString& text, int ms) {
    lbStatus()->setText(text);
    timer_->start(ms);
}

QAbstractButton* FormBase::buttonForKey(int key) const {
    if (key != Qt::Key_Escape && (key < Qt::Key_F1 || key > Qt::Key_F12)) return nullptr;
    return botaoDaTecla(*this, key);
}

void FormBase::showEvent(QShowEvent* e) {
    const bool placedByCode = testAttribute(Qt::WA_Moved);
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    confereCampo(this, Gesto::Abre);  // its fields start clean
    // Enter in an edit must not click whichever button comes first.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (!b->isDefault()) b->setAutoDefault(false);
    // A click on the way out leaves the field as it is: its leaving work (a lookup that stores a
    // header's customer) would act on a value the clerk never saw go in.
    if (QAbstractButton* saida = buttonForKey(Qt::Key_Escape))
        saida->setFocusPolicy(Qt::FocusPolicy(saida->focusPolicy() & ~Qt::ClickFocus));
    if (!filtering_) {
        qApp->installEventFilter(this);
        // A subclass's own key handling (F2 looking a product up, Enter on a barcode) comes
        // after the field's check, whatever it does.
        qApp->installEventFilter(guard_);
        filtering_ = true;
    }
    fitTitle();  // for its own title: the warning before it may be cut at its end
    if (semConexaoAgora) mostraTitulo();
    // A form that could not be read (the server lost, or its password refused) is not left half
    // filled, a code or a row missing: the failure is told and the form closes, as one that must
    // not open does.
    try {
        formShow();
    } catch (const std::exception& e) {
        showException(e);
        const auto* erro = dynamic_cast<const db::Error*>(&e);
        const db::Cause causa = erro ? db::causeOf(*erro) : db::Cause::Other;
        if (!abreSemServidor_ && (causa == db::Cause::ConnectionLost ||
                                  causa == db::Cause::Unreachable || causa == db::Cause::Login))
            fecharAoMostrar();
    }
    if (tabFollowsLayout_) ui::tabFollowsLayout(*this);
    fitScreen();
    if (layout()) layout()->activate();
    if (isWindow()) growToContent(*this, fixed_);
    if (isWindow() && !placedByCode) {
        // Centred for the size it opens with, whatever formShow() filled in: the same place
        // every time, as the clerk expects of a list or a dialog.
        centre();
        setAttribute(Qt::WA_Moved, false);
    }
    // Window managers that draw minimise, maximise and close whatever the window asks (openbox
    // keeps its buttons against the Motif hints) still drop maximise from a window that cannot
    // be resized.
    if (noTitleButtons() && !fixed_) {
        freeMin_ = minimumSize();
        freeMax_ = maximumSize();
        setFixedSize(size());
        fixed_ = true;
    }
}

void FormBase::centre() {
    // Its inside on its owner's inside: under one window manager the frames are alike, so they
    // are centred too, whether or not the manager has told their size yet. (QDialog guesses a
    // frame it does not know yet, and opened the same form 40 px higher the first time.)
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* s = screen();
    const QRect room = s ? s->availableGeometry() : QRect();
    QRect g = geometry();
    if (owner && owner->isVisible())
        g.moveCenter(owner->geometry().center());
    else if (room.isValid())
        g.moveCenter(room.center());
    if (room.isValid()) {
        // The whole frame on the screen, its title bar first.
        const QRect frame = frameGeometry();
        const bool known = frame != geometry();
        const QMargins m =
            known
                ? QMargins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                           frame.right() - geometry().right(), frame.bottom() - geometry().bottom())
                : QMargins(kBorder, kTitleBar, kBorder, kBorder);
        const QRect inside = room.marginsRemoved(m);
        if (g.right() > inside.right()) g.moveRight(inside.right());
        if (g.bottom() > inside.bottom()) g.moveBottom(inside.bottom());
        if (g.left() < inside.left()) g.moveLeft(inside.left());
        if (g.top() < inside.top()) g.moveTop(inside.top());
    }
    setGeometry(g);
}

bool FormBase::noTitleButtons() const {
    const Qt::WindowFlags f = windowFlags();
    return (f & Qt::CustomizeWindowHint) && (f & Qt::WindowTitleHint) &&
           !(f &
             (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
}

QString prefixoSemConexao() {
    return QStringLiteral("SEM CONEXÃO COM O SERVIDOR — ");
}

void avisaSemConexao(bool semConexao) {
    if (std::exchange(semConexaoAgora, semConexao) == semConexao) return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FormBase*>(w)) f->mostraTitulo();
}

void FormBase::mostraTitulo() {
    if (tituloProprio_.isNull()) tituloProprio_ = windowTitle();
    const QScopedValueRollback<bool> mudando(mudandoTitulo_, true);
    setWindowTitle(semConexaoAgora ? prefixoSemConexao() + tituloProprio_ : tituloProprio_);
}

bool FormBase::event(QEvent* e) {
    // A title the form sets is its own; the server's absence goes before it.
    if (e->type() == QEvent::WindowTitleChange && !mudandoTitulo_) {
        tituloProprio_ = windowTitle();
        if (semConexaoAgora) QTimer::singleShot(0, this, [this] { mostraTitulo(); });
    }
    // The window manager's close (its button, Alt+F4): what Esc does, before a form's own
    // closeEvent, which then sees only the close Fechar makes. The click waits until this event
    // is over: a close() from inside it would make Qt drop the window's native handle while the
    // form, and its exec(), still counted as shown, and no window could open modally again.
    if (e->type() == QEvent::Close && e->spontaneous()) {
        QAbstractButton* b = buttonForKey(Qt::Key_Escape);
        if (b || noTitleButtons()) {
            e->ignore();
            // The button asks the fields as it is pressed, as for Esc and a click.
            if (b)
                QTimer::singleShot(0, b, [this, b] {
                    if (isVisible() && buttonForKey(Qt::Key_Escape) == b) b->click();
                });
            return true;
        }
    }
    if (e->type() == QEvent::LayoutRequest && isWindow() && isVisible())
        growToContent(*this, fixed_);
    return QDialog::event(e);
}

void FormBase::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
}

void FormBase::fitTitle() {
    // Window managers cut a title wider than its window ("Identifi…"): room for the title in a
    // bold face plus the frame's icon and buttons.
    QFont bold = font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(windowTitle()) + kTitleFrame;
    if (minimumWidth() < needed) setMinimumWidth(std::min(needed, maximumWidth()));
    if (width() < minimumWidth()) {
        const int grow = minimumWidth() - width();
        setGeometry(x() - grow / 2, y(), minimumWidth(), height());  // stays centred
    }
}

void FormBase::fitScreen() {
    // A window taller or wider than the screen leaves its buttons out of reach: one whose content
    // scrolls takes what the screen offers, up to the laptop's, its frame included.
    const QScreen* s = screen();
    if (!s || !findChild<ScrollPanel*>()) return;
    // Rows added to a panel while its form was never shown (a form built on a base adds its own
    // after the base made the panel) never reached the form's layout, which still asks for what
    // the panel held when it was first measured: asked again.
    for (ScrollPanel* p : findChildren<ScrollPanel*>()) p->updateGeometry();
    if (layout()) layout()->activate();
    const QRect room = s->availableGeometry();
    const QRect frame = frameGeometry();
    const int title =
        frame.height() > height() ? frame.height() - height() : kTitleBar + 2 * kBorder;
    const int border = frame.width() > width() ? frame.width() - width() : 2 * kBorder;
    const QSize most = room.size().boundedTo(kLaptop) - QSize(border, title);
    // All of the content where the screen has room for it, else the room, never below the least.
    const QSize fits = size()
                           .expandedTo(sizeHint())
                           .boundedTo(most)
                           .expandedTo(minimumSizeHint().expandedTo(minimumSize()));
    if (fits == size()) return;
    resize(fits);
    if (isWindow()) {
        QRect g = frameGeometry();
        g.moveCenter(room.center());
        move(std::max(g.left(), room.left()), std::max(g.top(), room.top()));
    }
}

void FormBase::hideEvent(QHideEvent* e) {
    // Where it was moved to this time is not where it opens next time.
    if (!e->spontaneous()) setAttribute(Qt::WA_Moved, false);
    if (fixed_ && !e->spontaneous()) {
        // Shown again, it is sized again for what it then holds.
        setMinimumSize(freeMin_);
        setMaximumSize(freeMax_);
        fixed_ = false;
    }
    if (filtering_ && !e->spontaneous()) {
        qApp->removeEventFilter(guard_);
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    QDialog::hideEvent(e);
    // A question answered just before its form closes has the window manager hand the focus to
    // the form as it goes, and then to no window at all: the keys would reach nothing until a
    // click. The owner takes the focus back unless another window already has it.
    if (!e->spontaneous() && isWindow() && parentWidget()) {
        QWidget* dono = parentWidget()->window();
        const QWidget* ativa = QApplication::activeWindow();
        if (dono->isVisible() && (!ativa || ativa == this)) dono->activateWindow();
    }
}

// Sees the keys of every control of this form before the control does.
namespace {

ConfereCampo& conferencia() {
    static ConfereCampo f = [](QWidget*, Gesto, QAbstractButton*) { return true; };
    return f;
}

}  // namespace

void defineConfereCampo(ConfereCampo f) {
    conferencia() = f;
}

bool linhaDeStatus(const QWidget* w) {
    return w->property(kLinhaDeStatus).toBool();
}

bool confereCampo(QWidget* campo, Gesto gesto, QAbstractButton* botao) {
    return conferencia()(campo, gesto, botao);
}

bool confereAntesDeGravar(QWidget& janela) {
    QWidget* w = janela.window();
    QWidget* campo = w->focusWidget();
    return conferencia()(campo ? campo : w, Gesto::Grava, nullptr);
}

bool conferePressao(QAbstractButton& botao) {
    // A check box or a toggle shows its own state; a field's own search replaces what the field
    // holds.
    if (botao.isCheckable() || botaoDeCampo(botao)) return true;
    QWidget* janela = botao.window();
    QWidget* campo = QApplication::focusWidget();
    if (!campo || campo->window() != janela) campo = janela;
    const Gesto gesto =
        &botao == botaoDaTecla(*janela, Qt::Key_Escape) ? Gesto::Sai : Gesto::Pressiona;
    const QPointer<QAbstractButton> eu(&botao);
    return conferencia()(campo, gesto, &botao) && eu && eu->isEnabled();
}

namespace {

// The button Enter in a line edit clicks; null when Enter only moves on or commits the field.
QPushButton* botaoPadrao(const QDialog& form) {
    if (form.property(kEnterMovesOn).toBool()) return nullptr;
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->isDefault() && b->window() == &form && b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}

// A form whose keys leave the field first (Teclas.h): the focus leaves the field for the button,
// the field's leaving work running; whether it did leave.
bool saiDoCampo(QWidget& form, QAbstractButton& destino) {
    QWidget* campo = form.focusWidget();
    if (!campo || campo == &destino) return true;
    if (destino.focusPolicy() & Qt::ClickFocus)
        destino.setFocus(Qt::MouseFocusReason);
    else
        campo->clearFocus();
    return form.isVisible() && form.focusWidget() != campo;
}

// A key is a press of its button, not a move of the focus: however its action ends (done,
// refused, failed, given up at the wait), the keyboard is back where the clerk was, unless the
// button's work sent it elsewhere (a refusal to its field, the next line's code) or the field is
// gone. Left on the button, the next scan's Return would press it again. Given back as the key's
// handling unwinds, so a failure's box, shown after, returns the keyboard there too.
class VoltaAoCampo {
public:
    VoltaAoCampo(QWidget& form, QWidget* campo, const QAbstractButton* botao)
        : form_(&form), campo_(campo), botao_(botao) {}
    ~VoltaAoCampo() {
        if (!form_ || !campo_ || campo_ == botao_ || !form_->isVisible() ||
            campo_->window() != form_)
            return;
        // Still in the field (a form whose keys do not leave it): nothing to give back.
        QWidget* agora = form_->focusWidget();
        if (agora && agora != botao_) return;
        if (!campo_->isVisible() || !campo_->isEnabled() || !(campo_->focusPolicy() & Qt::TabFocus))
            return;
        // As Tab brings it back: a line edit's text selected, so the next scan replaces it.
        campo_->setFocus(Qt::ShortcutFocusReason);
    }
    VoltaAoCampo(const VoltaAoCampo&) = delete;
    VoltaAoCampo& operator=(const VoltaAoCampo&) = delete;

private:
    QPointer<QWidget> form_;
    QPointer<QWidget> campo_;
    QPointer<const QAbstractButton> botao_;
};

}  // namespace

void FormBase::keyPressEvent(QKeyEvent* e) {
    QPushButton* padrao =
        e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ? botaoPadrao(*this) : nullptr;
    if (!padrao) {
        QDialog::keyPressEvent(e);
        return;
    }
    const AcaoEmCurso acao(*padrao);
    QDialog::keyPressEvent(e);
}

bool FormBase::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != this) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int tecla = k->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const bool seguePeloEnter = enter && property(kEnterMovesOn).toBool();
    if (!seguePeloEnter && tecla != Qt::Key_Escape && (tecla < Qt::Key_F1 || tecla > Qt::Key_F12))
        return false;
    // A field's own key (F5 searching from a code, Enter after a barcode) is the field's.
    if (const QWidget* foco = QApplication::focusWidget(); foco && campoTemTecla(*foco, tecla))
        return false;
    if (seguePeloEnter) {
        if (!qobject_cast<QLineEdit*>(w)) return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
    QAbstractButton* b = buttonForKey(tecla);
    if (!b) return tecla == Qt::Key_Escape;  // Esc without "Fechar" does nothing
    const VoltaAoCampo volta(*this, focusWidget(), b);
    if (tecla != Qt::Key_Escape && saemDoCampo(*this) && !saiDoCampo(*this, *b)) return true;
    // Leaving the field may have shown what makes the key pointless (no product found).
    if (!teclaPode(*b)) return true;
    const AcaoEmCurso acao(*b);
    b->click();
    return true;
}

namespace {
// What ui::shownCount() was when a click took the focus from a field of `dono`, before the
// field's leaving work ran; -1 when no click did.
struct AvisosAoSair {
    QPointer<QWidget> dono;
    qint64 avisos = -1;
};
AvisosAoSair avisosAoSair;
}  // namespace

bool FormBase::refusedBeforeActing(QObject* watched, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t == QEvent::FocusOut) {
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
            avisosAoSair = {this, qint64(shownCount())};
            // A click on a button takes the focus before the button sees the press, and the
            // field's leaving work runs now: what the screen shows before it is kept, so the
            // button stops when that work changed it (Qt has already made the button the focus
            // widget).
            auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            // A key that leaves the field for its button (saemDoCampo) was checked before.
            if (b && b->window() == this && b != buttonForKey(Qt::Key_Escape) &&
                !botaoDeCampo(*b) && QApplication::mouseButtons() != Qt::NoButton)
                conferencia()(static_cast<QWidget*>(watched), Gesto::Deixa, b);
        }
        return false;
    }
    if (t != QEvent::KeyPress && t != QEvent::Shortcut && t != QEvent::MouseButtonPress &&
        t != QEvent::MouseButtonDblClick)
        return false;
    if (t != QEvent::KeyPress && t != QEvent::Shortcut) {
        // The click took the focus from a field before it reached the button, and leaving the
        // field told the clerk something: the button is not pressed, as a key from the field
        // would not act.
        const AvisosAoSair antes = std::exchange(avisosAoSair, {});
        if (antes.dono == this && antes.avisos >= 0 && quint64(antes.avisos) != shownCount() &&
            qobject_cast<QAbstractButton*>(watched))
            return true;
    }
    QWidget* campo = QApplication::focusWidget();
    if (campo && campo->window() != this) return false;
    Gesto gesto = Gesto::Age;
    QAbstractButton* botao = nullptr;
    if (t == QEvent::KeyPress) {
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const bool funcao = k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12;
        // In a text of several lines Enter breaks the line.
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                           !qobject_cast<QPlainTextEdit*>(campo) &&
                           !qobject_cast<QTextEdit*>(campo);
        const bool sai = k->key() == Qt::Key_Escape && buttonForKey(Qt::Key_Escape);
        if (!funcao && !enter && !sai) return false;
        // A field's own key looks its value up or leaves it: the field is not committed first.
        if (campo && campoTemTecla(*campo, k->key())) return false;
        if (sai)
            return false;  // the way out asks as its button is pressed
        else if (enter ? !botaoPadrao(*this) : !buttonForKey(k->key()))
            gesto = Gesto::Segue;  // nothing acts on what the commit shows
        botao = enter ? botaoPadrao(*this) : buttonForKey(k->key());
    } else if (t == QEvent::Shortcut) {
        if (watched == buttonForKey(Qt::Key_Escape)) return false;
        botao = qobject_cast<QAbstractButton*>(watched);
    } else {
        auto* b = qobject_cast<QAbstractButton*>(watched);
        if (!b || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton || b->window() != this ||
            !b->isEnabled() || (campo && b != campo && campo->isAncestorOf(b)))
            return false;
        botao = b;
        if (b == buttonForKey(Qt::Key_Escape)) {
            return false;  // the way out asks as it is pressed
        } else if (e->spontaneous() && campo && b != campo && (b->focusPolicy() & Qt::ClickFocus)) {
            // The clerk's click gave the button the focus before this: the field that still has
            // it refused to be left (and said why), and the button is not pressed, as a key that
            // leaves the field to act does not act. A button that takes no focus asks the field
            // here; one that has it, after the fields whose leaving work a lost server cut.
            return true;
        } else if (botaoDeCampo(*b)) {
            gesto = Gesto::Segue;  // a search: it replaces what the field holds
        }
    }
    if (!campo) return false;
    // The key acts on the field as leaving it leaves it: the field commits its text first (and
    // tells the clerk what it refuses). Its exit work may have closed the form.
    const QPointer<FormBase> eu(this);
    // A key that presses a button commits the field as part of that button's action: a server
    // lost there is told as the action's, as for a click.
    std::optional<AcaoEmCurso> acao;
    if (gesto == Gesto::Age && botao) acao.emplace(*botao);
    const bool aceito = conferencia()(campo, gesto, botao);
    return !aceito || !eu || !isVisible();
}

void enterMovesOn(QDialog& form) {
    form.setProperty(kEnterMovesOn, true);
}

}  // namespace ui
