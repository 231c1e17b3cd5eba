#pragma once
#include <QString>

#include "platform/report/Layout.h"

class QIODevice;
class QXmlStreamReader;

namespace report {

// Reads a layout file (XML: <report> with <page>, <font>, <band>s of <memo>, <line>, <picture>,
// or a <list> frame). Throws LayoutError naming the file and line.
Layout readLayoutFile(const QString& path);
Layout readLayout(QIODevice& device, const QString& origin);

namespace detail {
// Shared with the list frame reader.
ReportObject readObject(QXmlStreamReader& xml, const FontSpec& defaultFont, const PageSetup& page);
FontSpec readFont(QXmlStreamReader& xml, FontSpec base);
double attrNumber(QXmlStreamReader& xml, const char* name, double def);
bool attrBool(QXmlStreamReader& xml, const char* name, bool def);
QString attrText(QXmlStreamReader& xml, const char* name, const QString& def = {});
[[noreturn]] void fail(QXmlStreamReader& xml, const QString& what);
}  // namespace detail

}  // namespace report
