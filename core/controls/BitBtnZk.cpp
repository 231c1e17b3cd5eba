#include "core/controls/BitBtnZk.h"

#include <QPointer>
#include <QTimer>

#include "platform/ui/Application.h"
#include "platform/ui/ConfereTecla.h"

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

void TBitBtnZk::nextCheckState() {
    QPushButton::nextCheckState();
    blockSignals(false);  // a press refused before speaks for itself only
    const QPointer<TBitBtnZk> eu(this);
    bool pode = false;
    // Qt's press is no place for an exception (a lost server in a field's re-check): told here,
    // and the press does nothing. The clerk pressed the button: told as its action, nothing
    // written.
    ui::guarded([&] {
        const ui::AcaoEmCurso acao(*this);
        pode = ui::conferePressao(*this);
    });
    if (pode || !eu) return;
    // Qt emits released and clicked right after this: a refused press emits neither.
    blockSignals(true);
    QTimer::singleShot(0, this, [this] { blockSignals(false); });
}
