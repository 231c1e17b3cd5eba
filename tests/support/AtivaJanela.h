#pragma once

class QWidget;

namespace test {

// Activates a window and waits (up to `ms`) until it is the application's active window, where
// keys and the focus go. Qt counts a dialog as active as soon as the window it belongs to is, so
// the dialog's own activation is waited for by name.
bool ativaJanela(QWidget& janela, int ms = 5000);

}  // namespace test
