#include "core/controls/ComboBoxZk.h"

TComboBoxZk::TComboBoxZk(QWidget* parent)
    : QComboBox(parent),
      foco_(this, {QPalette::Base, QPalette::Button}, QColor(zk::clInfoBk), QColor(zk::clWindow)) {
    setFixedHeight(zk::AlturaPadrao);
    setFont(zk::fonteZk(QStringLiteral("Arial"), 9, true));
    foco_.aoEntrar = [this] { Q_EMIT entered(); };
    foco_.aoSair = [this] { Q_EMIT exited(); };
}

void TComboBoxZk::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    foco_.focusIn(e);
}

void TComboBoxZk::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    foco_.focusOut(e);
}

void TComboBoxZk::hideEvent(QHideEvent* e) {
    QComboBox::hideEvent(e);
    foco_.hidden(e);
}
