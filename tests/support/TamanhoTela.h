#pragma once
#include <QString>

class QWidget;

namespace test {

// Whether a window fits the commonest laptop screen of the shops, 1366x768 less the taskbar,
// with the frame the window manager draws around it, at the size it takes when shown: empty when
// it fits, else "nome (Class): WxH".
QString NaoCabeNaTela(const QString& nome, QWidget& w);

}  // namespace test
