#include "core/controls/BitBtnZk.h"

TBitBtnZk::TBitBtnZk(QWidget* parent)
    : QPushButton(parent), foco_(this, {QPalette::Button}, QColor(zk::clInfoBk), QColor()) {
    setFixedHeight(zk::AlturaPadrao);
    setFont(zk::fonteZk(QStringLiteral("Arial"), 8, true));
    foco_.aoEntrar = [this] { Q_EMIT entered(); };
    foco_.aoSair = [this] { Q_EMIT exited(); };
}

TBitBtnZk::TBitBtnZk(const QString& text, QWidget* parent) : TBitBtnZk(parent) {
    setText(text);
}

void TBitBtnZk::setDisponivel(bool disponivel, const QString& motivo) {
    setEnabled(disponivel);
    if (!disponivel) {
        if (!indisponivel_) dicaPropria_ = toolTip();
        indisponivel_ = true;
        setToolTip(motivo);
    } else if (indisponivel_) {
        indisponivel_ = false;
        setToolTip(dicaPropria_);
    }
}
