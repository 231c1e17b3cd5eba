#pragma once
#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPalette>
#include <functional>
#include <memory>

class QFocusEvent;
class QFont;
class QHideEvent;
class QWidget;

namespace zk {

// The colours the controls name, as the original program's palette had them.
inline constexpr QRgb clCream = qRgb(255, 251, 240);
inline constexpr QRgb clInfoBk = qRgb(255, 255, 225);
inline constexpr QRgb clWindow = qRgb(255, 255, 255);

inline constexpr int AlturaPadrao = 25;

QFont fonteZk(const QString& familia, int pontos, bool negrito);

// Enter and exit as a form sees them: a control is entered once and left once, however often its
// window loses activation in between (a message box, a combo's popup). When focus moves to
// another control while the window is inactive, the exit runs as it lands there. Hiding the
// window by code drops the pending exit: closing a form does not leave its controls.
// A control that gets the focus while another one's exit work runs (its message box handing the
// focus back to the window) is entered only after that work, and only if it still has the focus:
// an exit that takes the focus back must not enter and leave the next control on the way.
// A member of its control, so nothing reaches the control once its own destructor ran. It
// watches the control's focus and hide events itself, after the control has handled them.
class FocoZk {
public:
    // `papeis` take the focus colour while the control is entered; on leaving they get
    // `corNormal`, or their previous colour when `corNormal` is invalid.
    FocoZk(QWidget* dono, QList<QPalette::ColorRole> papeis, QColor corFoco, QColor corNormal);
    ~FocoZk();
    FocoZk(const FocoZk&) = delete;
    FocoZk& operator=(const FocoZk&) = delete;

    void setCorFoco(const QColor& cor) { corFoco_ = cor; }
    QColor corFoco() const { return corFoco_; }
    bool dentro() const { return dentro_; }

    // Run after the enter and exit colour change: the control's own work, then its signal.
    std::function<void()> aoEntrar;
    std::function<void()> aoSair;

private:
    class Filtro;
    void focusIn(QFocusEvent* e);
    void focusOut(QFocusEvent* e);
    void hidden(QHideEvent* e);

    void pinta(const QColor& cor);
    void sai();
    void deixa();  // back to the normal colour, no exit work
    void entra();
    static void entraPendentes();
    void aguardaOutroControle();
    void paraDeAguardar();

    QWidget* dono_;
    QList<QPalette::ColorRole> papeis_;
    QColor corFoco_;
    QColor corNormal_;
    QPalette anterior_;
    bool dentro_ = false;
    QMetaObject::Connection espera_;
    std::unique_ptr<QObject> filtro_;
};

}  // namespace zk
