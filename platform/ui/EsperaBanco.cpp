#include "platform/ui/EsperaBanco.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/db/PeerWatch.h"
#include "platform/ui/Dialogs.h"

// QtGui's own road for a key from the window system, which its test library types through: the
// key reaches the window as a typed one does, a shortcut acting as one.
void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                       const QString& text, bool autorep, ushort count);

namespace ui {

namespace {
Q_LOGGING_CATEGORY(lcEspera, "corvane.sistema")
}  // namespace

EsperaBanco& EsperaBanco::instancia() {
    static EsperaBanco e;
    return e;
}

void EsperaBanco::install() {
    db::setWaiting(&instancia());
}

QString EsperaBanco::texto(db::WaitKind kind, std::chrono::milliseconds elapsed) {
    const auto s = QString::number(elapsed.count() / 1000);
    if (kind == db::WaitKind::Reading)
        return QStringLiteral("Aguarde gerando relatório...........");
    if (kind == db::WaitKind::Lock)
        return QStringLiteral("Aguardando outra estação concluir uma operação... (%1 s)").arg(s);
    return QStringLiteral("O servidor do banco de dados não responde... (%1 s)").arg(s);
}

namespace {

// A plain dialog: its title bar has the close button only, which gives the wait up as
// "Cancelar" does. The clerk did not open it: of the keys it is sent it takes Esc alone (the
// keeper holds the rest for the window they were typed for). It blocks the clerk's windows
// through the keeper, not as a modal window: Qt drops a key aimed at a window a modal one
// blocks, and the window system sends the keyboard to the new window only a moment after it
// rose. Being no modal window, a window manager stacks the program's modal forms above it when
// a click raises one of them or the main window (openbox does): it stays on top instead, for as
// long as it is shown, which is while a call waits.
class JanelaEspera final : public QDialog {
public:
    explicit JanelaEspera(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && !(e->modifiers() & ~Qt::KeypadModifier)) {
            QDialog::keyPressEvent(e);
            return;
        }
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override { e->accept(); }
};

bool soModificador(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_unknown: return true;
        default: return false;
    }
}

// The top-level widget an event for `o` is aimed at: the QWindow of a window system's event, or
// a widget's window.
QWidget* janelaDe(QObject* o) {
    if (o->isWidgetType()) return static_cast<QWidget*>(o)->window();
    if (auto* w = qobject_cast<QWindow*>(o))
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->windowHandle() == w) return t;
    return nullptr;
}

}  // namespace

// Sees every input event of the application while keys are kept: keys are kept for the window
// they were typed in, clicks and the frame's close of any window but the wait window go
// nowhere, as under a modal window.
class EsperaBanco::Guardiao final : public QObject {
public:
    explicit Guardiao(EsperaBanco& e) : e_(e) {}
    bool eventFilter(QObject* o, QEvent* ev) override {
        if (e_.repassando_) return false;
        const QEvent::Type t = ev->type();
        // The window manager answers a click with an activation of the window clicked, though
        // the click itself goes nowhere.
        if (t == QEvent::WindowActivate) e_.trazDeVolta(o);
        // Qt asks before a key may be a shortcut, in an event of its own making: no shortcut acts
        // now, the key press follows and is kept (the wait window's Esc excepted).
        if (t == QEvent::ShortcutOverride) {
            const auto* k = static_cast<QKeyEvent*>(ev);
            if (k->key() == Qt::Key_Escape && naEspera(o)) return false;
            ev->accept();
            return true;
        }
        // What the program sends itself (a Tab standing for Enter) is not the clerk's.
        if (!ev->spontaneous()) return false;
        switch (t) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu: return !naEspera(o);
            case QEvent::Close:
                if (naEspera(o)) return false;
                ev->ignore();
                return true;
            default: return false;
        }
        const auto* k = static_cast<QKeyEvent*>(ev);
        const bool esc = k->key() == Qt::Key_Escape && !(k->modifiers() & ~Qt::KeypadModifier);
        // Esc gives the wait up, wherever the window system still sends the keyboard.
        if (esc && e_.janela_ && e_.janela_->isVisible() && e_.chamada_) {
            if (naEspera(o)) return false;
            if (t == QEvent::KeyPress) e_.janela_->reject();
            return true;
        }
        if (t == QEvent::KeyRelease) return true;
        if (soModificador(k->key()) || (k->isAutoRepeat() && k->text().isEmpty())) return true;
        // A key can reach both the window and its widget: kept once, where it first arrives.
        QWidget* janela = janelaDe(o);
        if (!janela || janela == e_.janela_) janela = e_.destino_ ? e_.destino_->window() : nullptr;
        e_.poe({k->key(), k->modifiers(), k->text(), janela});
        return true;
    }

private:
    bool naEspera(QObject* o) const {
        return e_.janela_ && janelaDe(o) == e_.janela_.data() && e_.janela_->isVisible();
    }
    EsperaBanco& e_;
};

QString EsperaBanco::palavras(const std::deque<Tecla>& teclas) {
    QString r;
    for (const Tecla& t : teclas) {
        const bool modificada = t.modificadores & (Qt::ControlModifier | Qt::AltModifier);
        if (t.key == Qt::Key_Return || t.key == Qt::Key_Enter)
            r += QStringLiteral(" Enter ");
        else if (!modificada && !t.texto.isEmpty() && t.texto.at(0).isPrint() &&
                 t.key != Qt::Key_Space)
            r += t.texto;
        else if (t.key == Qt::Key_Space)
            r += QStringLiteral(" Espaço ");
        else
            r +=
                u' ' +
                QKeySequence(QKeyCombination(t.modificadores & ~Qt::KeypadModifier, Qt::Key(t.key)))
                    .toString(QKeySequence::NativeText) +
                u' ';
    }
    return r.simplified();
}

void EsperaBanco::cria() {
    auto* d = new JanelaEspera(QApplication::activeWindow());
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setWindowTitle(QStringLiteral("Aguarde"));
    auto* v = new QVBoxLayout(d);
    // Its size follows what it holds and nothing else: a window manager that draws minimise and
    // maximise whatever a dialog asks (openbox) cannot maximise a window that cannot be resized.
    v->setSizeConstraint(QLayout::SetFixedSize);
    texto_ = new QLabel(d);
    // Wide enough for every text it shows, so the seconds counting up never move the window.
    const QFontMetrics medida(texto_->font());
    int largura = 0;
    for (db::WaitKind k : {db::WaitKind::Lock, db::WaitKind::Server, db::WaitKind::Reading})
        largura =
            std::max(largura, medida.horizontalAdvance(texto(k, std::chrono::seconds(99999))));
    texto_->setMinimumWidth(largura);
    v->addWidget(texto_);
    auto* h = new QHBoxLayout;
    h->addStretch();
    auto* cancelar = cancelar_ = new QPushButton(QStringLiteral("Cancelar"), d);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    cancelar->setAutoDefault(false);
    // Space or Enter meant for the field never presses it: a click, Esc or the frame do.
    cancelar->setFocusPolicy(Qt::NoFocus);
    h->addWidget(cancelar);
    h->addStretch();
    v->addLayout(h);
    const auto desiste = [this] { cancelada_ = true; };
    QObject::connect(cancelar, &QPushButton::clicked, d, desiste);
    // Esc and the title bar's close button give up too, as in the report's preparation window.
    QObject::connect(d, &QDialog::rejected, d, desiste);
    janela_ = d;
}

void EsperaBanco::trazDeVolta(QObject* ativada) {
    if (!chamada_ || !janela_ || !janela_->isVisible() || !ativada->isWidgetType()) return;
    auto* w = static_cast<QWidget*>(ativada);
    if (!w->isWindow() || w == janela_) return;
    // Once this activation is over; the keyboard stays with another program that took it.
    QTimer::singleShot(0, janela_, [this, titulo = w->windowTitle()] {
        if (!chamada_ || !janela_->isVisible() || !QApplication::activeWindow() ||
            QApplication::activeWindow() == janela_)
            return;
        janela_->raise();
        janela_->activateWindow();
        qCInfo(lcEspera).noquote()
            << QStringLiteral(
                   "janela de espera trazida de volta à frente: \"%1\" foi ativada "
                   "(um clique) durante a espera")
                   .arg(titulo);
    });
}

void EsperaBanco::arma() {
    if (!chamada_) {
        chamada_ = true;
        // A key given back that starts a call: what is typed during this one is kept again.
        repassandoAntes_ = std::exchange(repassando_, false);
    }
    ligaGuardiao();
    if (armada_) return;
    armada_ = true;
    QWidget* foco = QApplication::focusWidget();
    QWidget* janela = foco ? foco->window() : QApplication::activeWindow();
    if (janela && janela != janela_) destino_ = janela;
}

void EsperaBanco::ligaGuardiao() {
    if (!guardiao_) guardiao_ = new Guardiao(*this);
    // Installed again, it is the first to see an event, before the filters of a form shown
    // since (a form's keys would act on a key that is the keeper's).
    qApp->installEventFilter(guardiao_);
    guardando_ = true;
}

void EsperaBanco::desligaGuardiaoSeLivre() {
    if (!guardando_ || chamada_ || lendo_ || !guardadas_.empty()) return;
    qApp->removeEventFilter(guardiao_);
    guardando_ = false;
}

void EsperaBanco::leFila() {
    ligaGuardiao();
    // Read inside a key given back: what waits was typed during that key's own work, kept by the
    // same rules, never let through live.
    const QScopedValueRollback<bool> repassando(repassando_, false);
    const QScopedValueRollback<bool> lendo(lendo_, true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EsperaBanco::poe(const Tecla& t) {
    // A clerk leaning on the keyboard through a long wait: past the bound the keys are counted,
    // and named with the rest.
    if (guardadas_.size() >= kMaxGuardadas) {
        ++excedentes_;
        return;
    }
    guardadas_.push_back(t);
}

QString EsperaBanco::tiraPalavras() {
    QString p = palavras(guardadas_);
    if (excedentes_) p += QStringLiteral(" … e mais %1 tecla(s)").arg(excedentes_);
    guardadas_.clear();
    excedentes_ = 0;
    return p;
}

bool EsperaBanco::proceed(db::WaitKind kind, std::chrono::milliseconds elapsed) {
    // Widgets live on the user's thread; another thread just goes on waiting.
    if (!qApp || QThread::currentThread() != qApp->thread()) return true;
    if (!verificando_) arma();
    if (elapsed.count() > 0 && elapsed >= apos_) {
        if (!janela_) cria();
        if (!janela_->isVisible()) {
            // What was typed since the call began is read now, for the window it was typed in;
            // from here on the keeper sees every key as it comes.
            leFila();
            // Over the window waited for: the window manager gives the keyboard back to it
            // once this one goes.
            QWidget* dono = destino_ ? destino_.data() : QApplication::activeWindow();
            if (dono && dono != janela_ && janela_->parentWidget() != dono)
                janela_->setParent(dono, janela_->windowFlags());
            texto_->setText(texto(kind, elapsed));
            janela_->adjustSize();
            janela_->show();
            janela_->raise();
            janela_->activateWindow();
        }
        texto_->setText(texto(kind, elapsed));
        janela_->setWindowTitle(kind == db::WaitKind::Reading ? QStringLiteral("Aguarde......")
                                                              : QStringLiteral("Aguarde"));
    }
    // Before the window shows, no key or click is taken: they wait in the queue, and a call that
    // ends soon finds them there as typed. Once the keeper sees them, everything is read: the
    // count goes on and the clerk may give up; a key is kept, a click elsewhere goes nowhere.
    QCoreApplication::processEvents(janela_ && janela_->isVisible()
                                        ? QEventLoop::AllEvents
                                        : QEventLoop::ExcludeUserInputEvents);
    return !cancelada_;
}

bool EsperaBanco::lastLook() {
    if (janela_ && janela_->isVisible()) {
        // The clerk may have pressed "Cancelar" after the last statement, while the work went
        // on without the event loop: the click waits in the queue, or the button is still held
        // down, and the window closes next. Either gives the work up.
        QCoreApplication::processEvents();
        if (cancelar_->isDown()) cancelada_ = true;
    }
    return !cancelada_;
}

void EsperaBanco::settled() {
    // Keys and clicks held back while the wait ran would wait for the display's next event (the
    // loop reads the display's queue again only once woken): they are taken now.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
    if (std::exchange(chamada_, false)) repassando_ = std::exchange(repassandoAntes_, false);
    // Nothing kept: a click or key that waited in the queue through a short call goes where it
    // was aimed, as if the call had not been.
    desligaGuardiaoSeLivre();
    // The action goes on to its end without the event loop; once the loop runs again with no call
    // under way, the action is over and so is what its calls kept.
    agendaEntrega();
}

void EsperaBanco::done() {
    settled();
    cancelada_ = false;
    if (!janela_) return;
    // A press left held on the closed window is no give-up of the next wait.
    cancelar_->setDown(false);
    janela_->hide();
}

void EsperaBanco::agendaEntrega() {
    QTimer::singleShot(0, qApp, [this] {
        // Another call of the same action, or the queue read before a box or a window: their
        // end comes back here.
        if (chamada_ || lendo_) return;
        armada_ = false;
        entrega();
    });
}

void EsperaBanco::guarda(const Tecla& t, QWidget* destino) {
    Tecla k = t;
    if (!k.janela) k.janela = destino ? destino->window() : nullptr;
    poe(k);
}

void EsperaBanco::entregaGuardadas() {
    if (!guardadas_.empty()) agendaEntrega();
}

QString EsperaBanco::naoUsadas() {
    if (!qApp || QThread::currentThread() != qApp->thread()) return {};
    if (armada_ && !chamada_) {
        leFila();
        armada_ = false;
    }
    if (guardadas_.empty()) {
        desligaGuardiaoSeLivre();
        return {};
    }
    const QString p = tiraPalavras();
    desligaGuardiaoSeLivre();
    qCWarning(lcEspera).noquote()
        << "teclas digitadas enquanto o programa aguardava, não usadas (uma mensagem surgiu):" << p;
    return p;
}

void EsperaBanco::antesDeAbrir() {
    if (!qApp || QThread::currentThread() != qApp->thread() || chamada_) return;
    if (armada_) {
        leFila();
        armada_ = false;
    }
    // Also the rest of the keys given back, when one of them opens the window.
    if (guardadas_.empty())
        desligaGuardiaoSeLivre();
    else
        agendaEntrega();  // inside the new window's loop: not for it, so named
}

void EsperaBanco::avisaNaoUsadas(const QString& motivo) {
    const QString p = tiraPalavras();
    ativando_.invalidate();
    desligaGuardiaoSeLivre();
    qCWarning(lcEspera).noquote() << "teclas digitadas não usadas (" + motivo + "):" << p;
    showMessage(MessageKind::Warning, QStringLiteral("Aviso"),
                QStringLiteral("O que foi digitado não foi usado: ") + motivo +
                    QStringLiteral(" (\"") + p + QStringLiteral("\")."));
}

void EsperaBanco::repassa(const Tecla& t) {
    const QPointer<QWindow> janela(t.janela->windowHandle());
    if (!janela) return;
    const QScopedValueRollback<bool> repassando(repassando_, true);
    qt_handleKeyEvent(janela, QEvent::KeyPress, t.key, t.modificadores, t.texto, false, 1);
    if (janela)
        qt_handleKeyEvent(janela, QEvent::KeyRelease, t.key, t.modificadores, t.texto, false, 1);
}

void EsperaBanco::entrega() {
    // A key given back whose own work runs the event loop finds the rest here: they go after it,
    // from the loop below, never in the middle of it. A window that key opened runs a loop of its
    // own: what its own calls kept, and what the covered window can no longer take, is dealt with
    // there, while it is open.
    const int nivel = QThread::currentThread()->loopLevel();
    if (nivelEntrega_ >= nivel) return;
    const QScopedValueRollback<int> entregando(nivelEntrega_, nivel);
    // The keys go once the clerk's window has the keyboard again, as if typed then, to the field
    // that has its focus; a call or its window up, the end of the call comes back here.
    if (!guardadas_.empty()) ligaGuardiao();  // what comes meanwhile goes after them
    while (!guardadas_.empty()) {
        if (chamada_ || lendo_ || (janela_ && janela_->isVisible())) return;
        QWidget* janela = guardadas_.front().janela;
        if (!janela || !janela->isVisible())
            return avisaNaoUsadas(QStringLiteral("a janela em que era digitado fechou"));
        // Another window rose over it (the next form the action opened, a box): the keys were
        // not typed for that one.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != janela)
            return avisaNaoUsadas(
                QStringLiteral("outra janela se abriu sobre a janela em que era digitado"));
        // The window manager gives the keyboard back to the clerk's window a moment after the
        // wait window goes; until then a key would move no focus and run no field's leaving.
        if (QApplication::activeWindow() != janela) {
            if (!ativando_.isValid()) ativando_.start();
            if (ativando_.elapsed() > kEsperaTeclado.count())
                return avisaNaoUsadas(
                    QStringLiteral("a janela em que era digitado não recebeu o teclado de volta"));
            janela->activateWindow();
            QTimer::singleShot(20, qApp, [this] { entrega(); });
            return;
        }
        ativando_.invalidate();
        const Tecla t = guardadas_.front();
        guardadas_.pop_front();
        repassa(t);
    }
    desligaGuardiaoSeLivre();
}

EsperaBanco::Verificacao::Verificacao()
    : limite_(std::min<std::chrono::milliseconds>(
          Limite, std::chrono::seconds(db::peer::deadPeerSeconds()))),
      antes_(std::exchange(instancia().verificando_, true)) {}

EsperaBanco::Verificacao::~Verificacao() {
    instancia().verificando_ = antes_;
}

EsperaBanco::LeituraAoSair::LeituraAoSair() {
    EsperaBanco& e = instancia();
    if (!qApp || QThread::currentThread() != qApp->thread()) return;
    e.ligaGuardiao();
    if (QWidget* j = QApplication::activeWindow(); j && j != e.janela_) e.destino_ = j;
}

EsperaBanco::LeituraAoSair::~LeituraAoSair() {
    EsperaBanco& e = instancia();
    if (!qApp || QThread::currentThread() != qApp->thread()) return;
    // The calls showed nothing and let nothing through: what was typed waits in the window
    // system's queue, aimed at a window about to close.
    e.leFila();
    if (e.guardadas_.empty())
        e.desligaGuardiaoSeLivre();
    else
        e.agendaEntrega();
}

QDialog* EsperaBanco::janela() const {
    return janela_ && janela_->isVisible() ? janela_.data() : nullptr;
}

}  // namespace ui
