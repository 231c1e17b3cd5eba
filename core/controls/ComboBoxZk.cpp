/*
 * Sets the combo box's look and relays the callbacks of foco_ as its own entered and exited
 * signals.
 */
#include "core/controls/ComboBoxZk.h"

TComboBoxZk::TComboBoxZk(QWidget* parent)
    : QComboBox(parent),
      foco_(this, {QPalette::Base, QPalette::Button}, QColor(zk::clInfoBk), QColor(zk::clWindow)) {
    setFixedHeight(zk::AlturaPadrao);
    setFont(zk::fonteZk(QStringLiteral("Arial"), 9, true));
    foco_.aoEntrar = [this] { Q_EMIT entered(); };
    foco_.aoSair = [this] { Q_EMIT exited(); };
}
