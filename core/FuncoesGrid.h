#pragma once
#include <QString>

namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// The lists' title-click sorting, written once for every grid. The sort index of a column is
// the dataset's index named after its field; the sorted column's title is the bold one.
enum class OpcoesIndice { Ascendente, Descendente };

void OrdenaGridPorColuna(db::DataSet& ds, ui::DbGrid& grid, int coluna, OpcoesIndice opcoes);
// First click ascending, then descending, then ascending again.
OpcoesIndice RetornaProximaOrdenacao(db::DataSet& ds, ui::DbGrid& grid, int coluna);
// The direction of the column's index; ascending when it has none.
OpcoesIndice RetornaOpcoesIndice(db::DataSet& ds, ui::DbGrid& grid, int coluna);
// The bold column, else the first one.
int RetornaColunaOrdenada(const ui::DbGrid& grid);
// Renames the title of the first column bound to the field; nothing when none is.
void DefineTituloColuna(ui::DbGrid& grid, const QString& campo, const QString& titulo);
// The selected row's highlight (clGradientInactiveCaption, bold) is drawn by the grid itself.
