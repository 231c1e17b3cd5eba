/*
 * Draws one line of plain text cut to the label's width, leaving the stored text alone. Painting
 * and the tooltip check measure against the same rectangle, so the tooltip offers the whole text
 * when the drawn one is cut. Nothing is cached: each paint measures again, so a resize needs no
 * extra step.
 */
#include "platform/ui/ElidingLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace ui {

namespace {
const QString kEllipsis = QStringLiteral("…");
}

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QRect ElidingLabel::textRect() const {
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (indent() > 0) {
        if (alignment() & Qt::AlignRight)
            r.setRight(r.right() - indent());
        else if (!(alignment() & Qt::AlignHCenter))
            r.setLeft(r.left() + indent());
    }
    return r;
}

QString ElidingLabel::shortened(int width) const {
    const QString whole = text();
    const QFontMetrics fm = fontMetrics();
    if (fm.horizontalAdvance(whole) <= width) return whole;
    // An empty part would match at the very end of the text, so it counts as not found.
    const qsizetype at = shortenable_.isEmpty() ? -1 : whole.lastIndexOf(shortenable_);
    if (at >= 0) {
        const QString before = whole.left(at);
        const QString after = whole.mid(at + shortenable_.size());
        // Longest cut first, keeping at least one character; trimming turns "Maria Souza" at n = 6
        // into "Maria…", without a space before the ellipsis.
        for (qsizetype n = shortenable_.size() - 1; n > 0; --n) {
            const QString t = before + shortenable_.left(n).trimmed() + kEllipsis + after;
            if (fm.horizontalAdvance(t) <= width) return t;
        }
    }
    return fm.elidedText(whole, Qt::ElideRight, width);
}

QString ElidingLabel::shownText() const {
    return shortened(textRect().width());
}

QSize ElidingLabel::minimumSizeHint() const {
    // Room for the ellipsis alone: a layout short of room takes it from this label first.
    QSize s = QLabel::minimumSizeHint();
    // Swapping the text's width for the ellipsis's keeps margins and indent: 120 - 100 + 8 gives
    // 28.
    s.setWidth(sizeHint().width() - fontMetrics().horizontalAdvance(text()) +
               fontMetrics().horizontalAdvance(kEllipsis));
    return s;
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect r = textRect();
    style()->drawItemText(&p, r, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shortened(r.width()), foregroundRole());
}

bool ElidingLabel::event(QEvent* e) {
    // A tooltip set on the label itself wins and is left to QLabel.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* h = static_cast<QHelpEvent*>(e);
        if (shownText() != text())
            QToolTip::showText(h->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

}  // namespace ui
