/*
 * Serves report reads from a dataset by row number, using the row last set for both raw values and
 * formatted texts.
 */
#include "platform/report/DataSetSource.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSetFormat.h"

namespace report {

int DataSetSource::fieldIndex(const QString& name) const {
    return ds_.indexOf(name);
}

int DataSetSource::rowCount() const {
    // An inactive dataset counts as empty, so the range checks below turn every read into an empty
    // result.
    return ds_.isActive() ? ds_.recordCount() : 0;
}

db::Value DataSetSource::value(int field) const {
    // setCurrentRow stores its row unchecked; with 3 rows, row 3 stops here.
    if (row_ < 0 || row_ >= rowCount()) return {};
    return ds_.valueAt(row_, field);
}

QString DataSetSource::displayText(int field) const {
    if (row_ < 0 || row_ >= rowCount()) return {};
    return db::formatValue(ds_.valueAt(row_, field), ds_.fieldDef(field));
}

}  // namespace report
