#include "platform/ui/ScrollPanel.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <algorithm>

namespace ui {

ScrollPanel::ScrollPanel(QLayout* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Tab goes from field to field, never to the panel they scroll in.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(this);
    inner->setLayout(content);
    content->setContentsMargins(0, 0, 0, 0);
    setWidget(inner);
    inner->installEventFilter(this);
}

bool ScrollPanel::eventFilter(QObject* watched, QEvent* e) {
    // Rows a form adds or shows later change what the window asks for.
    if (watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, e);
}

QSize ScrollPanel::sizeHint() const {
    // All of the content, with room for the bar it shows when the window is cut.
    const QSize s = widget()->sizeHint();
    return {s.width() + verticalScrollBar()->sizeHint().width(), s.height()};
}

QSize ScrollPanel::minimumSizeHint() const {
    const QSize s = widget()->minimumSizeHint();
    const int lines = 8 * fontMetrics().height();
    return {s.width() + verticalScrollBar()->sizeHint().width(), std::min(s.height(), lines)};
}

}  // namespace ui
