#pragma once
#include <QDateTime>
#include <functional>

#include "platform/report/Prepared.h"
#include "platform/report/Report.h"

namespace report {

struct PrepareOptions {
    // Called now and then while rows are laid out: rows done, rows in all.
    std::function<void(int done, int total)> progress;
    // What [DATE] and [TIME] print; the current time when invalid.
    QDateTime now;
};

// Lays the report out once into pages of positioned primitives and a row stream. The bound
// datasets' current rows are put back as they were. Throws LayoutError for a layout that
// refers to a dataset, field or band that is not there.
PreparedReport prepare(const Report& report, const PrepareOptions& options = {});

}  // namespace report
