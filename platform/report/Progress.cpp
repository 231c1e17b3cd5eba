#include "platform/report/Progress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Waiting.h"
#include "platform/ui/EsperaBanco.h"

namespace report {

namespace {

// The window the report was asked from: never the reading's wait window, which hides first.
QWidget* janelaDoPedido() {
    QWidget* w = QApplication::activeWindow();
    if (w && w == ui::EsperaBanco::instancia().janela()) w = w->parentWidget();
    return w;
}

}  // namespace

PrepareProgress::PrepareProgress(int delayMs, QWidget* parent)
    : QDialog(parent ? parent : janelaDoPedido(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      delay_(delayMs),
      label_(new QLabel(QStringLiteral("Aguarde gerando relatório..........."), this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancelar"), this)) {
    setWindowTitle(QStringLiteral("Aguarde......"));
    setWindowModality(Qt::ApplicationModal);
    label_->setAlignment(Qt::AlignCenter);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    connect(cancel_, &QPushButton::clicked, this, &PrepareProgress::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

void PrepareProgress::reject() {
    cancelled_ = true;
}

void PrepareProgress::keepUntilShown(QWidget& next) {
    if (!isVisible()) return;
    struct AoMostrar : QObject {
        QPointer<PrepareProgress> p;
        explicit AoMostrar(PrepareProgress* pp, QObject* dono) : QObject(dono), p(pp) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show && p) p->hide();
            return false;
        }
    };
    next.installEventFilter(new AoMostrar(this, &next));
}

void PrepareProgress::step(int done, int total) {
    bar_->setValue(total > 0 ? int(100.0 * done / total) : 100);
    if (!isVisible()) {
        if (clock_.elapsed() < delay_) {
            // Not shown yet: keep the screen painted, but take no clicks meant for other windows.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return;
        }
        show();
        raise();
    }
    QCoreApplication::processEvents();
}

PreparedReport PrepareProgress::run(const Report& r, PrepareOptions o) {
    // The rows are read: the reading's window gives way to this one, at once when it was on the
    // screen, so the clerk never sees the wait go blank between reading and layout.
    const QDialog* leitura = ui::EsperaBanco::instancia().janela();
    const bool emEspera = leitura && leitura->isVisible();
    const db::WatchedWork::Aside aside;
    cancelled_ = false;
    clock_.start();
    if (emEspera) {
        show();
        raise();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    auto outer = std::move(o.progress);
    o.progress = [&](int done, int total) {
        if (outer) outer(done, total);
        step(done, total);
    };
    auto asked = std::move(o.cancelled);
    o.cancelled = [&] { return cancelled_ || (asked && asked()); };
    // Prepared, it stays until the caller's next window shows (keepUntilShown).
    try {
        return prepare(r, o);
    } catch (...) {
        hide();
        throw;
    }
}

}  // namespace report
