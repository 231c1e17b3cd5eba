#pragma once
#include <QString>

#include "platform/report/Prepared.h"

namespace report {

struct HtmlOptions {
    // Pictures inside the page as data URIs; otherwise PNG files in the folder
    // "<name>_arquivos" beside the page, each distinct picture once.
    bool inlinePictures = false;
};

// The prepared pages as one HTML page of fixed width: every text, line, box and picture at its
// place in millimetres, pages one under the other (one per sheet when printed). A file that
// cannot be written is a std::runtime_error with a message for the user.
void exportHtml(const PreparedReport& r, const QString& path, const HtmlOptions& options = {});

}  // namespace report
