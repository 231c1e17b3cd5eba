#pragma once
#include <QString>

#include "platform/report/Prepared.h"

namespace report {

// The report's row stream as an Office Open XML workbook (.xlsx), one sheet: each printed line of a
// band is a row (empty lines of headers are left out), cells sit in the columns of the data bands,
// numbers and amounts are numbers, dates are dates shown dd/mm/yyyy, and a new report page
// starts a new printed page. Written row by row in constant memory. A file that cannot be
// written is a std::runtime_error with a message for the user.
void exportXlsx(const PreparedReport& r, const QString& path);

// A memo's display format ("%2.2m", "#,##0.00", "dd/mm/yyyy hh:nn") as a workbook number format
// for a value of the type given; empty for the workbook's General format.
QString excelFormat(const QString& format, db::Value::Type type);

}  // namespace report
