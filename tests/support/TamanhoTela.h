#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace test {

// Whether a window fits the commonest laptop screen of the shops, 1366x768 less the taskbar,
// with the frame the window manager draws around it, at the size it takes when shown: empty when
// it fits, else "nome (Class): WxH".
QString NaoCabeNaTela(const QString& nome, QWidget& w);

// Whether a window shown on its screen lies, frame included, on the part the taskbar leaves free:
// empty when it does, else "nome: WxH em (x,y), tela WxH".
QString ForaDaTela(const QString& nome, const QWidget& w);

// Each total the window's action stores (`zk::totalGravado`) shown in `janela` but not whole in
// the part of its scroll panel in view, so that the clerk would scroll to read it: "nome em
// 300..322, vista de 0 a 280" (rows of the panel's content).
QStringList TotaisForaDaVista(QWidget& janela);

// Each list shown in `janela` whose columns reach past its right edge, so that the last ones
// hide behind a scroll bar: "grade: colunas de W px em V px".
QStringList ColunasForaDaBorda(QWidget& janela);

}  // namespace test
