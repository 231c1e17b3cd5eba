#include "platform/ui/EsperaBanco.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/db/PeerWatch.h"
#include "platform/ui/Dialogs.h"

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
// "Cancelar" does. The clerk did not open it: of the keys it is sent it takes Esc alone, and
// keeps the rest for the field they were typed for (a scanner's next code, typed while the
// lookup of the last one waited).
class JanelaEspera final : public QDialog {
public:
    explicit JanelaEspera(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && !(e->modifiers() & ~Qt::KeypadModifier)) {
            QDialog::keyPressEvent(e);
            return;
        }
        if (!e->isAutoRepeat() || !e->text().isEmpty())
            EsperaBanco::instancia().guarda({e->key(), e->modifiers(), e->text()});
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override { e->accept(); }
};

// The words of keys kept for a field that no longer takes them.
QString palavrasDasTeclas(const std::deque<EsperaBanco::Tecla>& teclas) {
    QString r;
    for (const EsperaBanco::Tecla& t : teclas) {
        if (t.key == Qt::Key_Return || t.key == Qt::Key_Enter)
            r += QStringLiteral(" Enter ");
        else if (!t.texto.isEmpty() && t.texto.at(0).isPrint())
            r += t.texto;
        else
            r += u' ' + QKeySequence(t.key | t.modificadores).toString(QKeySequence::NativeText) +
                 u' ';
    }
    return r.simplified();
}

}  // namespace

void EsperaBanco::cria() {
    auto* d = new JanelaEspera(QApplication::activeWindow());
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setWindowTitle(QStringLiteral("Aguarde"));
    d->setWindowModality(Qt::ApplicationModal);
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

bool EsperaBanco::proceed(db::WaitKind kind, std::chrono::milliseconds elapsed) {
    // Widgets live on the user's thread; another thread just goes on waiting.
    if (!qApp || QThread::currentThread() != qApp->thread()) return true;
    esperando_ = true;
    if (elapsed.count() > 0 && elapsed >= apos_) {
        if (!janela_) cria();
        if (!janela_->isVisible()) {
            QWidget* foco = QApplication::focusWidget();
            if (foco && foco->window() != janela_) destino_ = foco;
        }
        texto_->setText(texto(kind, elapsed));
        janela_->setWindowTitle(kind == db::WaitKind::Reading ? QStringLiteral("Aguarde......")
                                                              : QStringLiteral("Aguarde"));
        if (!janela_->isVisible()) {
            janela_->adjustSize();
            janela_->show();
            janela_->raise();
        }
    }
    // Before the window shows, no key or click may start other work on the connection; they
    // wait in the queue. Once it shows, it answers: its count goes on and the clerk may give up;
    // a key or click aimed at a window behind it is refused there, as under any modal window.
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
    esperando_ = false;
}

void EsperaBanco::done() {
    settled();
    cancelada_ = false;
    esperando_ = false;
    if (!guardadas_.empty()) QTimer::singleShot(0, qApp, [this] { entrega(); });
    if (!janela_) return;
    // A press left held on the closed window is no give-up of the next wait.
    cancelar_->setDown(false);
    janela_->hide();
}

void EsperaBanco::guarda(const Tecla& t) {
    guardadas_.push_back(t);
}

void EsperaBanco::guarda(const Tecla& t, QWidget* destino) {
    if (guardadas_.empty() || !destino_) destino_ = destino;
    guardadas_.push_back(t);
}

void EsperaBanco::entregaGuardadas() {
    if (!guardadas_.empty()) QTimer::singleShot(0, qApp, [this] { entrega(); });
}

void EsperaBanco::entrega() {
    // The work that waited goes on (the include its lookup started), or another wait or a box is
    // up: the keys go once the clerk's window has the keyboard again, as if typed then, to the
    // field that has its focus.
    while (!guardadas_.empty()) {
        if (esperando_ || (janela_ && janela_->isVisible())) return;  // its done() comes back
        QWidget* janela = destino_ ? destino_->window() : nullptr;
        if (!janela || !janela->isVisible()) {
            // Nothing left to type them in: the clerk is told which keys were not taken.
            const QString palavras = palavrasDasTeclas(guardadas_);
            guardadas_.clear();
            qCWarning(lcEspera).noquote()
                << "teclas digitadas enquanto o programa aguardava, não usadas:" << palavras;
            showMessage(MessageKind::Warning, QStringLiteral("Aviso"),
                        QStringLiteral("O que foi digitado enquanto o programa aguardava o "
                                       "servidor não foi usado: a janela em que era digitado "
                                       "fechou (\"") +
                            palavras + QStringLiteral("\")."));
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != janela) {  // a box over it: after the clerk answers it
            QTimer::singleShot(50, qApp, [this] { entrega(); });
            return;
        }
        // The window manager gives the keyboard back to the clerk's window a moment after the
        // wait window goes; until then a key would move no focus and run no field's leaving.
        if (QApplication::activeWindow() != janela && ++tentativas_ < 50) {
            janela->activateWindow();
            QTimer::singleShot(20, qApp, [this] { entrega(); });
            return;
        }
        tentativas_ = 0;
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco->window() != janela)
            foco = janela->focusWidget() ? janela->focusWidget() : destino_.data();
        const Tecla t = guardadas_.front();
        guardadas_.pop_front();
        QKeyEvent aperta(QEvent::KeyPress, t.key, t.modificadores, t.texto);
        QKeyEvent solta(QEvent::KeyRelease, t.key, t.modificadores, t.texto);
        const QPointer<QWidget> alvo(foco);
        QCoreApplication::sendEvent(foco, &aperta);
        if (alvo) QCoreApplication::sendEvent(alvo, &solta);
    }
}

EsperaBanco::Verificacao::Verificacao()
    : limite_(std::min<std::chrono::milliseconds>(
          Limite, std::chrono::seconds(db::peer::deadPeerSeconds()))) {}

EsperaBanco::Verificacao::~Verificacao() = default;

QDialog* EsperaBanco::janela() const {
    return janela_ && janela_->isVisible() ? janela_.data() : nullptr;
}

}  // namespace ui
