/*
 * Turns field values into plain text and keeps a table of rows in memory. Fields are found by name
 * regardless of case, and an unknown field or a row out of range is ignored on writing and reads
 * as a null value.
 */
#include "platform/report/RowSource.h"

#include "platform/report/Format.h"

namespace report {

QString RowSource::displayText(int field) const {
    return plainText(value(field));
}

QString plainText(const db::Value& v) {
    switch (v.type()) {
        case db::Value::Type::Currency: return formatFixed(v.toCurrency().scaled(), 4, 2, false);
        case db::Value::Type::Double:
            // Scaled to ten-thousandths first, to use the same four decimals as the currency case:
            // 12.345 becomes 123450.
            return formatFixed(qRound64(v.toDouble() * 10000), 4, 2, false);
        case db::Value::Type::Time: return v.toTime().toString(QStringLiteral("HH:mm"));
        case db::Value::Type::Blob: return QString();
        default: return v.toString();
    }
}

void MemoryRowSource::set(int row, const QString& field, const db::Value& v) {
    int f = fieldIndex(field);
    if (f >= 0 && row >= 0 && row < rowCount()) rows_[row][f] = v;
}

const db::Value& MemoryRowSource::at(int row, const QString& field) const {
    // Static because the function returns a reference, which must outlive the call.
    static const db::Value null;
    int f = fieldIndex(field);
    if (f < 0 || row < 0 || row >= rowCount() || f >= int(rows_[row].size())) return null;
    return rows_[row][f];
}

int MemoryRowSource::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

db::Value MemoryRowSource::value(int field) const {
    // Reads the current row; a row shorter than the field list also gives null.
    if (row_ < 0 || row_ >= rowCount() || field < 0 || field >= int(rows_[row_].size())) return {};
    return rows_[row_][field];
}

}  // namespace report
