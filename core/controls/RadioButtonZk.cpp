#include "core/controls/RadioButtonZk.h"

#include <QButtonGroup>

#include "core/controls/FocoZk.h"

namespace {

// The choices of `b`'s group: its button group's, or the exclusive radio buttons beside it.
QList<QAbstractButton*> escolhasDo(QAbstractButton& b) {
    if (b.group()) return b.group()->buttons();
    QList<QAbstractButton*> l;
    if (!b.parentWidget()) return l;
    for (QAbstractButton* x :
         b.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (x->autoExclusive() && x->isCheckable()) l << x;
    return l;
}

}  // namespace

TRadioButtonZk::TRadioButtonZk(QWidget* parent) : QRadioButton(parent) {
    setFixedHeight(zk::AlturaPadrao);
    setFont(zk::fonteZk(QStringLiteral("Arial"), 9, true));
    // A group is one Tab stop, on its checked choice; the arrows move the choice. (Qt does so only
    // once one of them had the focus: before that Tab stopped on the first, checked or not.)
    connect(this, &QAbstractButton::toggled, this, [this](bool marcado) {
        if (!marcado) return;
        for (QAbstractButton* b : escolhasDo(*this))
            b->setFocusPolicy(b == this ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                                        : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
    });
}

TRadioButtonZk::TRadioButtonZk(const QString& text, QWidget* parent) : TRadioButtonZk(parent) {
    setText(text);
}
