#include "core/controls/MemoZk.h"

TMemoZk::TMemoZk(QWidget* parent)
    : QPlainTextEdit(parent),
      foco_(this, {QPalette::Base}, QColor(zk::clCream), QColor(zk::clWindow)) {
    resize(width(), zk::AlturaPadrao);  // a default only: forms give memos their own height
    setFont(zk::fonteZk(QStringLiteral("Courier New"), 10, false));
    foco_.aoEntrar = [this] { Q_EMIT entered(); };
    foco_.aoSair = [this] { Q_EMIT exited(); };
}

QColor TMemoZk::CorFoco() const {
    return foco_.corFoco();
}
void TMemoZk::setCorFoco(const QColor& cor) {
    foco_.setCorFoco(cor);
}
