/*
 * Gives a check box the standard height and font; the text constructor delegates, so both look
 * alike.
 */
#include "core/controls/CheckBoxZk.h"

#include "core/controls/FocoZk.h"

TCheckBoxZk::TCheckBoxZk(QWidget* parent) : QCheckBox(parent) {
    setFixedHeight(zk::AlturaPadrao);
    setFont(zk::fonteZk(QStringLiteral("Arial"), 9, true));
}

TCheckBoxZk::TCheckBoxZk(const QString& text, QWidget* parent) : TCheckBoxZk(parent) {
    setText(text);
}
