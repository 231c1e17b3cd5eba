#pragma once
#include <QDateTime>
#include <functional>
#include <stdexcept>

#include "platform/report/Prepared.h"
#include "platform/report/Report.h"

namespace report {

struct PrepareOptions {
    // Called now and then while rows are laid out: rows done, rows in all.
    std::function<void(int done, int total)> progress;
    // Asked as often as progress is reported: true stops the preparation (PrepareCancelled).
    std::function<bool()> cancelled;
    // What [DATE] and [TIME] print; the current time when invalid.
    QDateTime now;
};

// A preparation the user cancelled: nothing is shown or printed.
class PrepareCancelled : public std::runtime_error {
public:
    PrepareCancelled() : std::runtime_error("Geração do relatório cancelada.") {}
};

// Lays the report out once into pages of positioned primitives and a row stream. The bound
// datasets' current rows are put back as they were. Throws LayoutError for a layout that
// refers to a dataset, field or band that is not there; PrepareCancelled when cancelled.
PreparedReport prepare(const Report& report, const PrepareOptions& options = {});

}  // namespace report
