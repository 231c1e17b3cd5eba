#include "platform/ui/EsperaBanco.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/db/PeerWatch.h"

namespace ui {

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
// "Cancelar" does.
class JanelaEspera final : public QDialog {
public:
    explicit JanelaEspera(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint) {}
};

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
    if (elapsed.count() > 0 && elapsed >= apos_) {
        if (!janela_) cria();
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
}

void EsperaBanco::done() {
    settled();
    cancelada_ = false;
    if (!janela_) return;
    // A press left held on the closed window is no give-up of the next wait.
    cancelar_->setDown(false);
    janela_->hide();
}

EsperaBanco::Verificacao::Verificacao()
    : limite_(std::min<std::chrono::milliseconds>(
          Limite, std::chrono::seconds(db::peer::deadPeerSeconds()))) {}

EsperaBanco::Verificacao::~Verificacao() = default;

QDialog* EsperaBanco::janela() const {
    return janela_ && janela_->isVisible() ? janela_.data() : nullptr;
}

}  // namespace ui
