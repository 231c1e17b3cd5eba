#include "platform/ui/FormBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScrollPanel.h"

namespace ui {

namespace {
constexpr int kTitleFrame = 140;
// A window manager's frame before the window was ever shown: title bar and each border.
constexpr int kTitleBar = 28;
constexpr int kBorder = 4;
}  // namespace

FormBase::FormBase(QWidget* parent) : QDialog(parent), timer_(new QTimer(this)) {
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
    if (!status_) status_ = new QLabel(this);
    return status_;
}

void FormBase::mostraStatus(const QString& text, int ms) {
    lbStatus()->setText(text);
    timer_->start(ms);
}

QAbstractButton* FormBase::buttonForKey(int key) const {
    QString name;
    if (key == Qt::Key_Escape) {
        name = QStringLiteral("Fechar");
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        name = QLatin1Char('F') + QString::number(key - Qt::Key_F1 + 1);
    } else {
        return nullptr;
    }
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (b->window() != this || !b->isEnabled() || !b->isVisibleTo(this)) continue;
        const QString caption = b->text().remove(QLatin1Char('&'));
        const bool match = key == Qt::Key_Escape ? caption == name
                                                 : caption.startsWith(name + QLatin1Char(' ')) ||
                                                       caption.startsWith(name + QLatin1Char('-'));
        if (match) return b;
    }
    return nullptr;
}

void FormBase::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    // Enter in an edit must not click whichever button comes first.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (!b->isDefault()) b->setAutoDefault(false);
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
    fitTitle();
    guarded([this] { formShow(); });
    fitScreen();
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
    // scrolls takes what the screen offers, its frame included.
    const QScreen* s = screen();
    if (!s || !findChild<ScrollPanel*>()) return;
    const QRect room = s->availableGeometry();
    const QRect frame = frameGeometry();
    const int title = frame.height() > height() ? frame.height() - height() : kTitleBar;
    const int border = frame.width() > width() ? frame.width() - width() : 2 * kBorder;
    const QSize most(room.width() - border, room.height() - title);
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
    if (filtering_ && !e->spontaneous()) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    QDialog::hideEvent(e);
}

// Sees the keys of every control of this form before the control does.
bool FormBase::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != this) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QAbstractButton* b = buttonForKey(k->key());
    if (!b) return k->key() == Qt::Key_Escape;  // Esc without "Fechar" does nothing
    b->click();
    return true;
}

}  // namespace ui
