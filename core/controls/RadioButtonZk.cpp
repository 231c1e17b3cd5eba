#include "core/controls/RadioButtonZk.h"

#include "core/controls/FocoZk.h"

TRadioButtonZk::TRadioButtonZk(QWidget* parent) : QRadioButton(parent) {
    setFixedHeight(zk::AlturaPadrao);
    setFont(zk::fonteZk(QStringLiteral("Arial"), 9, true));
}

TRadioButtonZk::TRadioButtonZk(const QString& text, QWidget* parent) : TRadioButtonZk(parent) {
    setText(text);
}
