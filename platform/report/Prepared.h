#pragma once
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "platform/db/Value.h"
#include "platform/report/Layout.h"

class QIODevice;

namespace report {

// A positioned primitive of a prepared page. Positions are millimetres from the page's top-left
// corner. A text item is one line: memos that wrap or grow are laid out line by line.
struct Item {
    enum Kind : quint8 { Text, Line, Picture, Box };  // Box: a filled rectangle (bars)
    Kind kind = Text;
    quint16 font = 0;  // index into PreparedReport::fonts
    int align = 0;     // Qt::Alignment
    QRectF rect;       // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;
    QString name;  // the layout object it came from
    double lineWidth = 0;
    QImage image;
    bool keepAspect = true;
    QRgb color = 0xff000000;  // of boxes
    // Barcode bars and digits: the module (mm) and the distance from the symbol's first module
    // (mm) of the bar or of the digit's cell.
    // Raster output snaps them to whole device pixels so every module prints alike.
    double module = 0, moduleOffset = 0;
    std::vector<std::pair<int, int>> bold;  // (start, length) runs in bold (markup)
};

struct PreparedPage {
    QSizeF size;  // mm
    bool landscape = false;
    int paperCode = 9;
    std::vector<Item> items;
};

// One printed band in the row stream: the cells the row-based exports build on.
struct StreamCell {
    QString name;
    QString text;
    double x = 0, width = 0;
    int align = 0;
    double y = 0;     // from the band's top, as designed
    db::Value value;  // the one field or total the memo shows; null when the text is composed
    QString format;   // the memo's display format
};
struct StreamRow {
    int page = 0;
    BandType bandType = BandType::MasterData;
    QString band;
    std::vector<StreamCell> cells;
};

// A report laid out once, rendered many ways (preview, printer, PDF, images, exports).
class PreparedReport {
public:
    QString name;
    // The layout's title, or else the run's (RunTitle: the menu entry's caption); not saved.
    QString title;
    std::vector<FontSpec> fonts;
    std::vector<PreparedPage> pages;
    std::vector<StreamRow> rows;
    int textColumns = 0;  // character pages

    // What the clerk knows the report by: its title, the layout's name only when it has none.
    // Exported files, their titles and the printer's job are named after it.
    QString displayTitle() const { return title.trimmed().isEmpty() ? name : title.trimmed(); }
    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }
    quint16 fontIndex(const FontSpec& f);

    // The text items of a page named `name` (case-insensitive), in placement order.
    std::vector<const Item*> named(int page, const QString& name) const;
    // All text of a page, one line per text item, in placement order.
    QString pageText(int page) const;
    // Pages that contain `text` (case-insensitive), for the preview's find.
    std::vector<int> find(const QString& text) const;

    // The program's own prepared-report file.
    void save(QIODevice& out) const;
    static PreparedReport load(QIODevice& in);  // throws LayoutError on a bad file
};

}  // namespace report
