/*
 * Connects a list's title clicks to its grid: RetornaProximaOrdenacao asks the grid which
 * direction comes next, and OrdenaGridPorColuna takes that answer and applies it.
 */
#include "core/FuncoesGrid.h"

#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"

void OrdenaGridPorColuna(db::DataSet& ds, ui::DbGrid& grid, int coluna, OpcoesIndice opcoes) {
    // The grid sorts its own dataset, so `ds` has to be that one; Q_ASSERT checks it in debug
    // builds only.
    Q_ASSERT(grid.dataSet() == &ds);
    grid.sortByColumn(coluna, opcoes == OpcoesIndice::Descendente);
}

OpcoesIndice RetornaProximaOrdenacao(db::DataSet& ds, ui::DbGrid& grid, int coluna) {
    Q_ASSERT(grid.dataSet() == &ds);
    return grid.nextDescending(coluna) ? OpcoesIndice::Descendente : OpcoesIndice::Ascendente;
}

OpcoesIndice RetornaOpcoesIndice(db::DataSet& ds, ui::DbGrid& grid, int coluna) {
    const QString campo = grid.fieldAt(coluna);
    return !campo.isEmpty() && ds.hasIndex(campo) && ds.indexDescending(campo)
               ? OpcoesIndice::Descendente
               : OpcoesIndice::Ascendente;
}

int RetornaColunaOrdenada(const ui::DbGrid& grid) {
    // A negative column means none is sorted, which the result doesn't tell apart from column 0.
    const int c = grid.sortColumn();
    return c < 0 ? 0 : c;
}

void DefineTituloColuna(ui::DbGrid& grid, const QString& campo, const QString& titulo) {
    grid.setColumnTitle(campo, titulo);
}
