#include "platform/report/Progress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Waiting.h"

namespace report {

PrepareProgress::PrepareProgress(int delayMs, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow(),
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
    // The rows are read: the reading's window gives way to this one.
    const db::WatchedWork::Aside aside;
    cancelled_ = false;
    clock_.start();
    auto outer = std::move(o.progress);
    o.progress = [&](int done, int total) {
        if (outer) outer(done, total);
        step(done, total);
    };
    auto asked = std::move(o.cancelled);
    o.cancelled = [&] { return cancelled_ || (asked && asked()); };
    struct Hide {
        QDialog* d;
        ~Hide() { d->hide(); }
    } hide{this};
    return prepare(r, o);
}

}  // namespace report
