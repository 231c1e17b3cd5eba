/*
 * Turns layout XML into a Layout in one forward pass of a QXmlStreamReader. readLayout walks the
 * children of the root and hands them to readers that take the attributes first and then consume
 * the element, so the loop meets the next sibling. The page and the current font flow downward: an
 * element sees only what was declared before it, so both belong ahead of the bands. Problems end
 * in a LayoutError, and a last pass over the finished bands rejects repeated names.
 */
#include "platform/report/LayoutReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include "platform/report/BandSets.h"
#include "platform/report/ListFrame.h"

namespace report {

namespace detail {

// The default stands in only for an absent attribute; one that is present but empty comes back
// empty. So a missing align means left, while align="" is an error in readAlign.
QString attrText(QXmlStreamReader& xml, const char* name, const QString& def) {
    auto a = xml.attributes();
    QString key = QString::fromLatin1(name);
    return a.hasAttribute(key) ? a.value(key).toString() : def;
}

// The origin comes from the device property that readLayout sets, since the stream reader knows no
// file name. It never returns, which lets bandType end without a value.
void fail(QXmlStreamReader& xml, const QString& what) {
    QString origin = xml.device() ? xml.device()->property("origin").toString() : QString();
    throw LayoutError(
        QStringLiteral("Layout %1, linha %2: %3").arg(origin).arg(xml.lineNumber()).arg(what));
}

double attrNumber(QXmlStreamReader& xml, const char* name, double def) {
    QString t = attrText(xml, name);
    if (t.isEmpty()) return def;
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok) fail(xml, QStringLiteral("valor inválido em %1: \"%2\"").arg(QLatin1String(name), t));
    return v;
}

// Only 1 and true, in any case, count as true. Other text is false even where the default is true,
// so categories="yes" turns a chart's captions off.
bool attrBool(QXmlStreamReader& xml, const char* name, bool def) {
    QString t = attrText(xml, name);
    if (t.isEmpty()) return def;
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The font passed in is the base, and an attribute replaces just its own part, so a memo with
// bold="1" keeps the family and size in force. When both are given, font wins over family.
FontSpec readFont(QXmlStreamReader& xml, FontSpec f) {
    f.family = attrText(xml, "font", attrText(xml, "family", f.family));
    f.size = attrNumber(xml, "size", f.size);
    // Heights in pixels at 96 per inch, as the older layouts give them.
    double px = attrNumber(xml, "px", 0);
    // A px above 0 overrides size: 11 px gives 11 * 72 / 96 = 8.25 points.
    if (px > 0) f.size = px * 72.0 / 96.0;
    f.bold = attrBool(xml, "bold", f.bold);
    f.italic = attrBool(xml, "italic", f.italic);
    f.underline = attrBool(xml, "underline", f.underline);
    return f;
}

static Qt::Alignment readAlign(QXmlStreamReader& xml) {
    Qt::Alignment a;
    QString h = attrText(xml, "align", QStringLiteral("left"));
    if (h == QLatin1String("left"))
        a |= Qt::AlignLeft;
    else if (h == QLatin1String("center"))
        a |= Qt::AlignHCenter;
    else if (h == QLatin1String("right"))
        a |= Qt::AlignRight;
    else if (h == QLatin1String("justify"))
        a |= Qt::AlignJustify;
    else
        fail(xml, QStringLiteral("alinhamento desconhecido: \"%1\"").arg(h));
    QString v = attrText(xml, "valign", QStringLiteral("top"));
    if (v == QLatin1String("top"))
        a |= Qt::AlignTop;
    else if (v == QLatin1String("center"))
        a |= Qt::AlignVCenter;
    else if (v == QLatin1String("bottom"))
        a |= Qt::AlignBottom;
    else
        fail(xml, QStringLiteral("alinhamento vertical desconhecido: \"%1\"").arg(v));
    return a;
}

// readObject has already filled in name, place and visibility. Unknown words for orientation, sort
// and marks are errors, so a typing slip does not quietly give a different chart.
static void readChart(QXmlStreamReader& xml, ReportObject& o, const FontSpec& defaultFont) {
    ChartSpec& c = o.chart;
    o.font = readFont(xml, defaultFont);
    o.format = attrText(xml, "format");
    o.text = attrText(xml, "title");
    o.literal = true;
    c.label = attrText(xml, "label");
    c.value = attrText(xml, "value");
    if (c.label.isEmpty() || c.value.isEmpty())
        fail(xml, QStringLiteral("gráfico sem label ou value"));
    const QString orientation = attrText(xml, "orientation", QStringLiteral("vertical"));
    if (orientation != QLatin1String("vertical") && orientation != QLatin1String("horizontal"))
        fail(xml, QStringLiteral("orientação desconhecida: \"%1\"").arg(orientation));
    c.horizontal = orientation == QLatin1String("horizontal");
    const QString sort = attrText(xml, "sort", QStringLiteral("none"));
    if (sort != QLatin1String("none") && sort != QLatin1String("descending"))
        fail(xml, QStringLiteral("ordem desconhecida: \"%1\"").arg(sort));
    c.descending = sort == QLatin1String("descending");
    c.maxBars = int(attrNumber(xml, "top", 0));
    c.rest = attrText(xml, "rest", c.rest);
    const QString marks = attrText(xml, "marks", QStringLiteral("value"));
    if (marks == QLatin1String("value"))
        c.marks = ChartSpec::Marks::Value;
    else if (marks == QLatin1String("percent"))
        c.marks = ChartSpec::Marks::Percent;
    else if (marks == QLatin1String("none"))
        c.marks = ChartSpec::Marks::None;
    else
        fail(xml, QStringLiteral("marcas desconhecidas: \"%1\"").arg(marks));
    c.legend = attrBool(xml, "legend", false);
    c.categories = attrBool(xml, "categories", true);
    c.grid = attrBool(xml, "grid", false);
    c.labelAxis = attrText(xml, "labelAxis");
    c.valueAxis = attrText(xml, "valueAxis");
    xml.skipCurrentElement();
}

// The code comes from the text attribute or, when that is empty, from the element's content.
// readElementText leaves the start tag, so type, module and font have to be read before it.
static void readBarcode(QXmlStreamReader& xml, ReportObject& o, const FontSpec& defaultFont) {
    o.font = readFont(xml, defaultFont);
    const QString type = attrText(xml, "type", QStringLiteral("ean13"));
    if (type != QLatin1String("ean13") && type != QLatin1String("ean8"))
        fail(xml, QStringLiteral("tipo de código de barras desconhecido: \"%1\"").arg(type));
    o.barcode.ean8Only = type == QLatin1String("ean8");
    o.barcode.module = attrNumber(xml, "module", 0);
    o.text = attrText(xml, "text");
    if (o.text.isEmpty())
        o.text = xml.readElementText();
    else
        xml.skipCurrentElement();
}

// Builds one object from the element the reader stands on. What the kinds share is read first;
// then a branch per kind reads the rest and consumes the element, which the calling loop relies
// on.
ReportObject readObject(QXmlStreamReader& xml, const FontSpec& defaultFont, const PageSetup& page) {
    ReportObject o;
    auto tag = xml.name();
    if (tag == QLatin1String("memo"))
        o.kind = ObjectKind::Memo;
    else if (tag == QLatin1String("line"))
        o.kind = ObjectKind::Line;
    else if (tag == QLatin1String("picture"))
        o.kind = ObjectKind::Picture;
    else if (tag == QLatin1String("chart"))
        o.kind = ObjectKind::Chart;
    else if (tag == QLatin1String("barcode"))
        o.kind = ObjectKind::Barcode;
    else
        fail(xml, QStringLiteral("objeto desconhecido: <%1>").arg(tag));

    // Character pages give positions in columns and lines.
    const bool chars = page.textColumns > 0;
    const double sx = chars ? CharWidthMm : 1, sy = chars ? CharLineMm : 1;
    o.name = attrText(xml, "name");
    // On a character page x=10, y=2 becomes 25.4 mm and 8.47 mm. A memo there without h is one
    // line high, 4.23 mm; otherwise a missing h is 0.
    o.rect = QRectF(attrNumber(xml, "x", 0) * sx, attrNumber(xml, "y", 0) * sy,
                    attrNumber(xml, "w", 0) * sx,
                    attrNumber(xml, "h", chars && o.kind == ObjectKind::Memo ? 1 : 0) * sy);
    o.visible = attrBool(xml, "visible", true);
    const QString bandAlign = attrText(xml, "bandAlign");
    if (bandAlign == QLatin1String("left"))
        o.bandAlign = BandAlign::Left;
    else if (bandAlign == QLatin1String("center"))
        o.bandAlign = BandAlign::Center;
    else if (bandAlign == QLatin1String("right"))
        o.bandAlign = BandAlign::Right;
    else if (!bandAlign.isEmpty())
        fail(xml, QStringLiteral("bandAlign desconhecido: \"%1\"").arg(bandAlign));
    o.lineWidth = attrNumber(xml, "width", o.lineWidth);
    if (o.kind == ObjectKind::Memo) {
        o.font = readFont(xml, defaultFont);
        o.align = readAlign(xml);
        o.wordWrap = attrBool(xml, "wrap", false);
        o.canGrow = attrBool(xml, "grow", false);
        // The word grow is a shorthand, not another Overflow value: it turns on wordWrap and
        // canGrow and leaves overflow at Clip. Being read after wrap and grow, it wins over
        // wrap="0" or grow="0" on the same memo.
        const QString overflow = attrText(xml, "overflow", QStringLiteral("clip"));
        if (overflow == QLatin1String("ellipsis"))
            o.overflow = ReportObject::Overflow::Ellipsis;
        else if (overflow == QLatin1String("shrink"))
            o.overflow = ReportObject::Overflow::Shrink;
        else if (overflow == QLatin1String("grow"))
            o.wordWrap = o.canGrow = true;
        else if (overflow != QLatin1String("clip"))
            fail(xml, QStringLiteral("overflow desconhecido: \"%1\"").arg(overflow));
        o.collapse = attrBool(xml, "collapse", false);
        o.markup = attrBool(xml, "markup", false);
        o.format = attrText(xml, "format");
        o.text = attrText(xml, "text");
        if (o.text.isEmpty())
            o.text = xml.readElementText();
        else
            xml.skipCurrentElement();
    } else if (o.kind == ObjectKind::Chart) {
        readChart(xml, o, defaultFont);
    } else if (o.kind == ObjectKind::Barcode) {
        readBarcode(xml, o, defaultFont);
    } else {
        o.field = attrText(xml, "field");
        o.keepAspect = attrBool(xml, "keepAspect", true);
        xml.skipCurrentElement();
    }
    return o;
}

}  // namespace detail

using namespace detail;

// Names match exactly, capitals included. A missing type gives an empty text, which matches no
// entry and so is an error too.
static BandType bandType(QXmlStreamReader& xml) {
    static const std::pair<const char*, BandType> types[] = {
        {"reportTitle", BandType::ReportTitle},
        {"pageHeader", BandType::PageHeader},
        {"columnHeader", BandType::ColumnHeader},
        {"header", BandType::Header},
        {"groupHeader", BandType::GroupHeader},
        {"masterData", BandType::MasterData},
        {"detailData", BandType::DetailData},
        {"groupFooter", BandType::GroupFooter},
        {"footer", BandType::Footer},
        {"reportSummary", BandType::ReportSummary},
        {"pageFooter", BandType::PageFooter},
        {"child", BandType::Child}};
    QString t = attrText(xml, "type");
    for (const auto& [name, type] : types)
        if (t == QLatin1String(name)) return type;
    fail(xml, QStringLiteral("tipo de banda desconhecido: \"%1\"").arg(t));
}

// There are two sorts of page. With text="48" it is a character page 48 * 2.54 = 121.92 mm wide,
// endless and by default without margins; otherwise a paper size or explicit measures give a
// graphic page.
static void readPage(QXmlStreamReader& xml, PageSetup& p) {
    int cols = int(attrNumber(xml, "text", 0));
    if (cols > 0) {
        p = PageSetup{};
        p.textColumns = cols;
        p.width = cols * CharWidthMm;
        p.height = 0;
        p.left = p.top = p.right = p.bottom = 0;
        p.endless = true;
        p.paperCode = 0;
        p.linePitch = CharLineMm;
    } else {
        QString size = attrText(xml, "size", QStringLiteral("A4"));
        bool landscape = attrText(xml, "orientation") == QLatin1String("landscape");
        double w = 210, h = 297;
        if (size == QLatin1String("A5"))
            w = 148, h = 210;
        else if (size == QLatin1String("Letter"))
            w = 215.9, h = 279.4;
        else if (size == QLatin1String("custom"))
            w = 0, h = 0;
        else if (size != QLatin1String("A4"))
            fail(xml, QStringLiteral("papel desconhecido: \"%1\"").arg(size));
        p.paperCode = size == QLatin1String("A4")       ? 9
                      : size == QLatin1String("A5")     ? 11
                      : size == QLatin1String("Letter") ? 1
                                                        : 0;
        // The swap comes before width and height are read, so A4 landscape starts as 297 by 210,
        // while explicit measures are taken as the page lies. A custom size starts at 0 by 0 and
        // must give its width, and its height too unless endless.
        if (landscape) std::swap(w, h);
        p.landscape = landscape;
        p.width = attrNumber(xml, "width", w);
        p.height = attrNumber(xml, "height", h);
        p.endless = attrBool(xml, "endless", false);
        if (p.width <= 0 || (p.height <= 0 && !p.endless))
            fail(xml, QStringLiteral("página sem tamanho"));
    }
    p.left = attrNumber(xml, "left", p.left);
    p.top = attrNumber(xml, "top", p.top);
    p.right = attrNumber(xml, "right", p.right);
    p.bottom = attrNumber(xml, "bottom", p.bottom);
    xml.skipCurrentElement();
}

// The band's attributes are read before the loop, because the first readNextStartElement leaves
// its start tag. The loop ends at the band's own end tag, so no skipCurrentElement is needed.
static Band readBand(QXmlStreamReader& xml, const FontSpec& font, const PageSetup& page) {
    Band b;
    b.type = bandType(xml);
    b.name = attrText(xml, "name");
    // Heights and rowPitch on a character page are given in lines: height="3" is 12.7 mm.
    const double sy = page.textColumns > 0 ? CharLineMm : 1;
    b.height = attrNumber(xml, "height", 0) * sy;
    b.visible = attrBool(xml, "visible", true);
    b.child = attrText(xml, "child");
    b.dataset = attrText(xml, "dataset");
    b.rowCount = int(attrNumber(xml, "rows", 0));
    b.link = attrText(xml, "link");
    b.condition = attrText(xml, "condition");
    b.reprint = attrBool(xml, "reprint", false);
    b.canSplit = attrBool(xml, "split", false);
    b.keepWithNext = attrBool(xml, "keepWithNext",
                              b.type == BandType::GroupHeader || b.type == BandType::Header);
    b.keepTogether = attrBool(xml, "keepTogether", false);
    b.keepWithData = attrBool(xml, "keepWithData", false);
    b.startNewPage = attrBool(xml, "newPage", false);
    b.columns = std::max(1, int(attrNumber(xml, "columns", 1)));
    b.columnWidth = attrNumber(xml, "columnWidth", 0);
    b.labelRows = std::max(0, int(attrNumber(xml, "labelRows", 0)));
    b.rowPitch = attrNumber(xml, "rowPitch", 0) * sy;
    while (xml.readNextStartElement()) b.objects.push_back(readObject(xml, font, page));
    return b;
}

// <bands use="Name" dataset="ds" type="reportTitle" child="Next"/>: the type applies to the
// set's first band, the child to its last.
static void readBandSet(QXmlStreamReader& xml, Layout& l) {
    const QString use = attrText(xml, "use");
    if (use.isEmpty()) fail(xml, QStringLiteral("<bands> sem use"));
    std::vector<Band> bands;
    try {
        // The set is built for the page in force at this point, so a page element has to come
        // before it.
        bands = bandSet(use, BandSetUse{l.page, attrText(xml, "dataset")});
    } catch (const LayoutError& e) {
        fail(xml, e.message());  // throws it again with the line it came from
    }
    if (!bands.empty()) {
        // In a set of one band, front and back are the same, so it takes both the type and the
        // child.
        if (!attrText(xml, "type").isEmpty()) bands.front().type = bandType(xml);
        const QString child = attrText(xml, "child");
        if (!child.isEmpty()) bands.back().child = child;
    }
    for (Band& b : bands) l.bands.push_back(std::move(b));
    xml.skipCurrentElement();
}

// The device must be open for reading. origin is a label for messages and, without its folder and
// last extension, the name of a layout that declares none: vendas.resumo.xml gives vendas.resumo.
Layout readLayout(QIODevice& device, const QString& origin) {
    device.setProperty("origin", origin);
    QXmlStreamReader xml(&device);
    Layout l;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("report"))
        fail(xml, QStringLiteral("o arquivo não é um layout de relatório"));
    l.name = attrText(xml, "name", QFileInfo(origin).completeBaseName());
    FontSpec font;
    bool pageDeclared = false;
    while (xml.readNextStartElement()) {
        auto tag = xml.name();
        if (tag == QLatin1String("page")) {
            readPage(xml, l.page);
            pageDeclared = true;
            // A character page replaces the font in force, even one set by an earlier font
            // element; a font element after the page builds on Courier New 10.
            if (l.page.textColumns > 0) font = FontSpec{QStringLiteral("Courier New"), 10};
        } else if (tag == QLatin1String("font")) {
            font = readFont(xml, font);
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("band")) {
            l.bands.push_back(readBand(xml, font, l.page));
        } else if (tag == QLatin1String("bands")) {
            readBandSet(xml, l);
        } else if (tag == QLatin1String("list")) {
            // keepPage makes buildListFrame use the declared page; without one it picks its own. A
            // page element after the list comes too late, since the frame's widths are computed
            // here.
            ListSpec spec = readListSpec(xml, font, l.page);
            spec.keepPage = pageDeclared;
            buildListFrame(l, spec);
        } else {
            fail(xml, QStringLiteral("elemento desconhecido: <%1>").arg(tag));
        }
    }
    // readNextStartElement returns false both at the end of the root and on malformed XML, so the
    // error is tested after the loop. Without this a broken file would give a layout cut short.
    if (xml.hasError()) fail(xml, xml.errorString());
    // Routines find objects and bands by name: a name used twice would change the wrong one.
    // The message names both places, so the clash is mended where it was made.
    QHash<QString, QString> names;  // folded name -> where it was first seen
    // Bands and objects share one set of names, compared without regard to case: mTotal clashes
    // with MTOTAL even in different bands. Empty names are skipped, so unnamed lines can repeat.
    // Names added by band sets and list frames are checked as well.
    auto unique = [&](const QString& n, const QString& where) {
        if (n.isEmpty()) return;
        auto it = names.constFind(n.toLower());
        if (it != names.constEnd())
            throw LayoutError(QStringLiteral("Layout %1: o nome %2 está repetido (%3 e %4)")
                                  .arg(origin, n, it.value(), where));
        names.insert(n.toLower(), where);
    };
    for (const Band& b : l.bands) {
        unique(b.name, QStringLiteral("banda %1").arg(b.name));
        for (const ReportObject& o : b.objects)
            unique(o.name, QStringLiteral("objeto da banda %1").arg(b.name));
    }
    return l;
}

Layout readLayoutFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw LayoutError(
            QStringLiteral("Não foi possível abrir o layout %1: %2").arg(path, f.errorString()));
    return readLayout(f, path);
}

}  // namespace report
