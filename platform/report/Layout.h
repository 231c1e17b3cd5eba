#pragma once
#include <QImage>
#include <QRectF>
#include <QString>
#include <stdexcept>
#include <vector>

// The layout model: what a layout file declares. Lengths are millimetres; x is measured from the
// page's left margin and y from the top of the band.
namespace report {

// A layout that cannot be read or used (bad file, unknown band, bad expression).
class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct FontSpec {
    QString family = QStringLiteral("Tahoma");
    double size = 8;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class ObjectKind { Memo, Line, Picture, Chart, Barcode };

// Chart: one bar per row of a dataset. The title is the object's text (lines split by "\n"),
// the value format its format, the font that of the marks, captions and legend.
struct ChartSpec {
    QString label;  // ds."FIELD": the bar's caption
    QString value;  // ds."FIELD": the bar's value
    bool horizontal = false;
    bool descending = false;  // largest first; otherwise in the dataset's order
    int maxBars = 0;          // the top-N rule when above 0 (see limitBars)
    QString rest = QStringLiteral("Outros");
    enum class Marks { None, Value, Percent } marks = Marks::Value;
    bool legend = false;
    bool categories = true;  // captions along the category axis
    bool grid = false;       // light lines across the plot at each value tick
    QString labelAxis, valueAxis;
};

// Barcode: the code is the object's evaluated text; empty draws nothing.
struct BarcodeSpec {
    bool ean8Only = false;  // type "ean8"; "ean13" also takes 8-digit codes, drawn as EAN-8
    double module = 0;      // mm per module; 0: the widest that fits the object
};

// Placement across the band at print time, whatever the page's width then is.
enum class BandAlign { None, Left, Center, Right };

struct ReportObject {
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    QRectF rect;  // a line runs from rect.topLeft() to rect.bottomRight()
    bool visible = true;
    BandAlign bandAlign = BandAlign::None;

    // Memo: text with [expressions] unless literal (texts a routine sets are never evaluated).
    QString text;
    bool literal = false;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool canGrow = false;  // grows with its text, pushes what lies below, splits across pages
    bool markup = false;   // <b>...</b> inside the text
    QString format;        // display format of the values: "%2.2m", "%2.2n", "dd/mm/yyyy"
    // A single line longer than the memo: cut at a whole character, the same with "…" at the
    // end, or printed in a smaller size that fits (then with "…" if even that is too long).
    enum class Overflow { Clip, Ellipsis, Shrink } overflow = Overflow::Clip;
    bool collapse = false;  // empty, it takes no room: what lies below moves up, the band shrinks

    double lineWidth = 0.2;  // lines and memo frames

    // Picture: a BLOB field ("ds.\"FIELD\"") or an image set at run time.
    QString field;
    QImage image;
    bool keepAspect = true;

    ChartSpec chart;
    BarcodeSpec barcode;
};

enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    Header,       // column captions of the data band that follows; reprint to repeat per page
    GroupHeader,  // before its data band, outer group first
    MasterData,
    DetailData,   // after its master; per master row
    GroupFooter,  // after the data band, inner group first
    Footer,       // after the data band and its groups
    ReportSummary,
    PageFooter,
    Child  // printed right after the band that names it
};

struct Band {
    BandType type = BandType::MasterData;
    QString name;
    double height = 0;
    bool visible = true;
    std::vector<ReportObject> objects;

    QString child;          // name of the child band printed after this one
    QString dataset;        // data bands: the bound dataset's name
    int rowCount = 0;       // data bands without a dataset print this many rows
    QString link;           // detail band: "MASTER_FIELD=DETAIL_FIELD"
    QString condition;      // group header: expression whose change starts a group
    bool reprint = false;   // header and group header: repeated at the top of each new page
    bool canSplit = false;  // may break across pages between lines of its memos
    // Starts a new page rather than print at a page's foot without the band that follows it
    // (group headers and column captions keep with their first row unless told otherwise).
    bool keepWithNext = false;
    bool keepTogether = false;  // with its child bands, on one page
    // The report summary: never begins a page alone; when it does not fit below the last rows,
    // the last row of the last list goes to the new page with it, together with the data bands
    // after that list that keep with the next.
    bool keepWithData = false;
    bool startNewPage = false;
    int columns = 1;         // data bands printed in columns across the page
    double columnWidth = 0;  // 0: the printable width divided by columns
    // Label sheets: this many rows of `columns` labels per page, one row every rowPitch mm
    // (0: the band's height), whatever the bottom margin says.
    int labelRows = 0;
    double rowPitch = 0;
};

struct PageSetup {
    double width = 210;  // the page as it lies, landscape already applied
    double height = 297;
    double left = 10, top = 10, right = 10, bottom = 10;
    bool landscape = false;
    int paperCode = 9;     // 9 A4, 0 custom
    bool endless = false;  // rolls and text pages: one page as long as its content
    int textColumns = 0;   // 48 or 40 on character pages, 0 on graphic pages
    double linePitch = 0;  // fixed line height of wrapped text (character pages), 0: by font

    double printableWidth() const { return width - left - right; }
};

// Character pages place objects in columns and lines of these sizes.
inline constexpr double CharWidthMm = 2.54;
inline constexpr double CharLineMm = 25.4 / 6;

struct Layout {
    QString name;
    // What the user calls this printout ("Comprovante de Venda 101"), set by the report routine:
    // the name offered for its exported files. Empty: the layout's name.
    QString title;
    PageSetup page;
    std::vector<Band> bands;  // in the order of the file
};

}  // namespace report
