/*
 * A fixed-size wait window for work that blocks the event loop, so mostra and atualiza paint
 * before they return.
 */
#include "core/uMensagem.h"

#include <QCoreApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "core/controls/LabelZk.h"

TfMensagem::TfMensagem(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lbMensagem(new TLabelZk(this)) {
    setObjectName(QStringLiteral("fMensagem"));
    setWindowTitle(QStringLiteral("Aguarde......"));
    setFixedSize(797, 44);
    lbMensagem->setObjectName(QStringLiteral("lbMensagem"));
    lbMensagem->setAlignment(Qt::AlignCenter);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(21);
    lbMensagem->setFont(fonte);
    QPalette p = lbMensagem->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    lbMensagem->setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbMensagem);
}

void TfMensagem::mostra(const QString& texto) {
    lbMensagem->setText(texto);
    // With an available area of 1920x1040 at the origin, 959,519 less 398,21 puts the corner at
    // 561,498.
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    show();
    raise();
    // Lets the window reach the screen while holding back clicks and keys, which could start
    // another action inside the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void TfMensagem::atualiza(const QString& texto) {
    lbMensagem->setText(texto);
    lbMensagem->repaint();
}
