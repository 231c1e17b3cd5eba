/*
 * Gives the label a bold 9-point Arial; the text constructor delegates to the plain one.
 */
#include "core/controls/LabelZk.h"

#include "core/controls/FocoZk.h"

TLabelZk::TLabelZk(QWidget* parent) : QLabel(parent) {
    setFont(zk::fonteZk(QStringLiteral("Arial"), 9, true));
}

TLabelZk::TLabelZk(const QString& text, QWidget* parent) : TLabelZk(parent) {
    setText(text);
}
