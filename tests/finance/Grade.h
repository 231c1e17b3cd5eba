#pragma once
#include <QBrush>
#include <QColor>
#include <QStringList>

#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"

// What the instalment lists show, as their tests read it back.
namespace fin {

// One field of every row, trimmed, in the list's order.
inline QStringList coluna(db::DataSet& ds, const char* campo) {
    QStringList l;
    for (int r = 0; r < ds.recordCount(); ++r)
        l << ds.valueAt(r, ds.indexOf(QLatin1String(campo))).toString().trimmed();
    return l;
}

// The text colour of a row; an invalid colour where the grid keeps its own.
inline QColor cor(ui::DbGrid& g, int linha) {
    const QVariant v = g.model()->data(g.model()->index(linha, 0), Qt::ForegroundRole);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

}  // namespace fin
