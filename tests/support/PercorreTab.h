#pragma once
#include <QStringList>

class QWidget;

namespace test {

// The stop the focus is at inside `janela`: the outermost widget holding it that Tab stops at
// (a combo, not its own edit; never a read-only edit or the panel the fields scroll in), named.
QString ParadaAtual(const QWidget& janela);

// From `paradas.front()` (focused first), Tab pressed once per stop and then Shift+Tab as many
// times: the stops met going and coming back, each starting and ending on the first, joined by
// spaces, to compare with `paradas` closed on its first.
struct Percurso {
    QString ida, volta;
};
Percurso PercorreTab(QWidget& janela, const QStringList& paradas);

// From the focused stop, Tab pressed round the window once: each step that goes back on the
// screen (to the left in the same row, or up without moving to a column on the right), beyond
// the one that closes the round, as "de → para"; each panel that scrolls Tab stops on, as
// "painel: painel que rola". Empty when Tab reads the window as it shows.
QStringList ForaDaOrdemDaTela(QWidget& janela);

}  // namespace test
