/*
 * Builds a complete printed list from a short description. readListSpec fills a ListSpec from XML;
 * buildListFrame then appends to the layout any heading bands, a title and caption block, the data
 * band, a summary with the totals and a page footer. Named column sets live in a shared registry
 * and must be registered before a list that uses them is read. The band names are fixed, so
 * readLayout's check for repeated names rejects a second list in one layout.
 */
#include "platform/report/ListFrame.h"

#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "platform/report/BandSets.h"
#include "platform/report/LayoutReader.h"

namespace report {

namespace {

ReportObject memo(const QString& name, QRectF r, const QString& text, FontSpec f,
                  Qt::Alignment h = Qt::AlignLeft) {
    ReportObject o;
    o.name = name;
    o.rect = r;
    o.text = text;
    o.font = f;
    o.align = h | Qt::AlignTop;
    return o;
}

ReportObject line(QRectF r) {
    ReportObject o;
    o.kind = ObjectKind::Line;
    o.rect = r;
    return o;
}

// NOME with dataset ds becomes [ds."NOME"]. Text that already holds an opening bracket passes
// unchanged, so a column can show a whole expression.
QString fieldText(const QString& dataset, const QString& expression) {
    // A bare field name becomes a field of the list's dataset.
    if (expression.contains(QLatin1Char('['))) return expression;
    return QStringLiteral("[%1.\"%2\"]").arg(dataset, expression);
}

// Line heights of the frame's texts, from the font (a 4.5 mm line at 11 px Tahoma).
double lineOf(const FontSpec& f) {
    // Takes 0.5454 mm per point and rounds up to a half millimetre: 8.25 points come to just under
    // 4.5 and give 4.5, 10 points come to 5.454 and give 5.5.
    return std::ceil(f.size * 0.5454 * 2) / 2;
}

QHash<QString, std::vector<ListColumn>>& columnSets() {
    static QHash<QString, std::vector<ListColumn>> sets;
    return sets;
}

}  // namespace

// Registering a name again replaces its columns. columnSet hands out copies, so lists read earlier
// keep theirs.
void registerColumnSet(const QString& name, std::vector<ListColumn> columns) {
    columnSets().insert(name, std::move(columns));
}

std::vector<ListColumn> columnSet(const QString& name) {
    const auto it = columnSets().constFind(name);
    if (it == columnSets().constEnd())
        throw LayoutError(QStringLiteral("Conjunto de colunas desconhecido: %1").arg(name));
    return *it;
}

void buildListFrame(Layout& l, const ListSpec& s) {
    PageSetup& p = l.page;
    if (!s.keepPage) {
        p = PageSetup{};
        if (s.landscape) p.width = 297, p.height = 210, p.landscape = true, p.right = 15;
    }
    // Taken once the page is settled, since the title, rules and footer are laid out from it: 210
    // - 10 - 10 = 190 mm on the frame's own portrait page, 297 - 10 - 15 = 272 mm on its landscape
    // one.
    const double w = p.printableWidth();
    auto font = [&](double size, bool bold) {
        FontSpec f;
        f.family = s.family;
        f.size = size;
        f.bold = bold;
        return f;
    };

    // The heading bands come from the set the layout names; the title block follows them.
    Band head;
    head.name = QStringLiteral("Cabecalho");
    head.type = BandType::PageHeader;
    if (!s.heading.isEmpty()) {
        std::vector<Band> heading = bandSet(s.heading, BandSetUse{p, {}});
        // The last heading band names the title block as its child, and the title block turns from
        // PageHeader into Child. With no heading, or an empty set, it stays the page header
        // itself.
        if (!heading.empty()) {
            if (s.headingHeight > 0) heading.front().height = s.headingHeight;
            heading.back().child = head.name;
            head.type = BandType::Child;
        }
        for (Band& b : heading) l.bands.push_back(std::move(b));
    }
    const FontSpec titleFont = font(s.titleSize, true), lineFont = font(s.lineSize, true);
    const double titleH = lineOf(titleFont), lineH = lineOf(lineFont);
    head.objects.push_back(memo(QStringLiteral("lbTitulo"), QRectF(0, 0, w, titleH), s.title,
                                titleFont, Qt::AlignHCenter));
    head.objects.back().literal = true;
    double y = titleH;
    // These memos start without text, for a routine to fill by name. They are placed as if all
    // were printed; collapse takes away the room of those still empty, and Shrink sets a long one
    // in a smaller size.
    for (const QString& name : QStringList{QStringLiteral("lbDatas")} + s.filterLines) {
        head.objects.push_back(
            memo(name, QRectF(0, y, w, lineH), QString(), lineFont, Qt::AlignHCenter));
        head.objects.back().collapse = true;
        head.objects.back().overflow = ReportObject::Overflow::Shrink;
        y += lineH;
    }
    const FontSpec captionFont = font(s.captionSize, true);
    const double captionH = lineOf(captionFont) + 0.5;
    // With a 12 point title, 8 point lines and captions and no filters, y is 7 + 4.5 = 11.5, the
    // captions run from 13 to 18, the band is 19 high and its rule sits at 18.5.
    head.height = y + 1.5 + captionH + 1;
    const double capY = y + 1.5;
    Band rows;
    rows.type = BandType::MasterData;
    rows.name = QStringLiteral("MasterData1");
    rows.dataset = s.dataset;
    rows.height = s.rowHeight;
    // The whole set of list columns can stand side by side several times; two on 190 mm give a
    // pitch of 95 unless columnWidth says otherwise.
    const int columns = std::max(1, s.rowColumns);
    const double pitch = s.columnWidth > 0 ? s.columnWidth : w / columns;
    if (columns > 1) rows.columns = columns, rows.columnWidth = pitch;
    const FontSpec rowFont = font(s.rowSize, false);
    double x = 0;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const ListColumn& c = s.columns[i];
        // An unnamed column on NOME yields cell mNOME and caption capNOME. Two unnamed columns on
        // the same field would repeat both names, which readLayout rejects, so one of them needs a
        // name.
        QString name = c.name.isEmpty() ? QStringLiteral("m") + c.expression : c.name;
        QString caption = QStringLiteral("cap") + (c.name.isEmpty() ? c.expression : c.name);
        // The gap after each column but the last keeps a right-aligned value off the next text.
        const double cw = c.width - (i + 1 < s.columns.size() ? s.gap : 0);
        // Captions are added once per print column, the later ones numbered from 2 (capNOME,
        // capNOME2). The cells are added once, as the data band itself is printed in columns.
        for (int k = 0; k < columns; ++k) {
            head.objects.push_back(memo(k ? caption + QString::number(k + 1) : caption,
                                        QRectF(x + k * pitch, capY, cw, captionH), c.caption,
                                        captionFont, c.align));
            head.objects.back().literal = true;
            head.objects.back().overflow = ReportObject::Overflow::Ellipsis;
        }
        ReportObject cell = memo(name, QRectF(x, 0, cw, s.rowHeight),
                                 fieldText(s.dataset, c.expression), rowFont, c.align);
        cell.format = c.format;
        cell.overflow = c.overflow;
        rows.objects.push_back(cell);
        x += c.width;
    }
    head.objects.push_back(line(QRectF(0, head.height - 0.5, w, 0)));
    l.bands.push_back(head);
    l.bands.push_back(rows);

    Band summary;
    summary.type = BandType::ReportSummary;
    summary.name = QStringLiteral("Sumario");
    summary.keepTogether = true;
    const double totalH = lineOf(captionFont) + 0.5;
    // Two totals in 8 point type take 2 * 5 + 3 = 13 mm: 2 above the first and 1 below the last.
    // With one or none the band keeps 8 mm.
    summary.height = std::max(8.0, totalH * s.totals.size() + 3);
    summary.objects.push_back(line(QRectF(0, 0.5, w, 0)));
    double ty = 2;
    for (const ListSpec::Total& t : s.totals) {
        summary.objects.push_back(
            memo(t.name, QRectF(0, ty, w, totalH), t.text, captionFont, Qt::AlignRight));
        summary.objects.back().format = t.format;
        ty += totalH;
    }
    l.bands.push_back(summary);

    Band footer;
    footer.type = BandType::PageFooter;
    footer.name = QStringLiteral("Rodape");
    footer.height = 8;
    const FontSpec footFont = font(s.rowSize, false);
    footer.objects.push_back(line(QRectF(0, 1, w, 0)));
    footer.objects.push_back(memo(QStringLiteral("mRodapeData"), QRectF(0, 2, 60, 5),
                                  QStringLiteral("[DATE] - [TIME]"), footFont));
    footer.objects.push_back(memo(QStringLiteral("mRodapePagina"), QRectF(w - 60, 2, 60, 5),
                                  QStringLiteral("Página: [PAGE#] de [TOTALPAGES#]"), footFont,
                                  Qt::AlignRight));
    l.bands.push_back(footer);
}

ListSpec readListSpec(QXmlStreamReader& xml, const FontSpec&, const PageSetup&) {
    using namespace detail;
    ListSpec s;
    s.dataset = attrText(xml, "dataset");
    s.title = attrText(xml, "title");
    s.landscape = attrText(xml, "orientation") == QLatin1String("landscape");
    s.headingHeight = attrNumber(xml, "headingHeight", s.headingHeight);
    s.family = attrText(xml, "font", s.family);
    s.titleSize = attrNumber(xml, "titleSize", s.titleSize);
    s.lineSize = attrNumber(xml, "lineSize", s.lineSize);
    s.captionSize = attrNumber(xml, "captionSize", s.captionSize);
    s.rowSize = attrNumber(xml, "size", s.rowSize);
    s.rowHeight = attrNumber(xml, "rowHeight", s.rowHeight);
    s.gap = attrNumber(xml, "gap", s.gap);
    // This attribute counts print columns side by side; the columns element in the loop below is
    // another matter and pulls in a registered set of list columns.
    s.rowColumns = int(attrNumber(xml, "columns", s.rowColumns));
    s.columnWidth = attrNumber(xml, "columnWidth", s.columnWidth);
    s.heading = attrText(xml, "heading");
    if (s.dataset.isEmpty()) fail(xml, QStringLiteral("<list> sem dataset"));
    while (xml.readNextStartElement()) {
        auto tag = xml.name();
        if (tag == QLatin1String("column")) {
            ListColumn c;
            c.caption = attrText(xml, "caption");
            c.expression = attrText(xml, "field");
            c.width = attrNumber(xml, "width", c.width);
            // Words other than right and center give left; in the same way, an overflow other than
            // clip or shrink gives ellipsis.
            QString a = attrText(xml, "align", QStringLiteral("left"));
            c.align = a == QLatin1String("right")    ? Qt::AlignRight
                      : a == QLatin1String("center") ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
            c.format = attrText(xml, "format");
            c.name = attrText(xml, "name");
            const QString overflow = attrText(xml, "overflow", QStringLiteral("ellipsis"));
            c.overflow = overflow == QLatin1String("clip")     ? ReportObject::Overflow::Clip
                         : overflow == QLatin1String("shrink") ? ReportObject::Overflow::Shrink
                                                               : ReportObject::Overflow::Ellipsis;
            if (c.expression.isEmpty()) fail(xml, QStringLiteral("coluna sem campo"));
            s.columns.push_back(c);
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("columns")) {
            try {
                // A set's columns join in document order, so single column elements may stand
                // before or after it.
                for (ListColumn& c : columnSet(attrText(xml, "use"))) s.columns.push_back(c);
            } catch (const LayoutError& e) {
                fail(xml, e.message());  // throws it again with the line it came from
            }
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("filter")) {
            s.filterLines << attrText(xml, "name");
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("total")) {
            ListSpec::Total t;
            t.name = attrText(xml, "name");
            t.format = attrText(xml, "format");
            // readElementText ends on the end tag, so unlike its neighbours this branch must not
            // call skipCurrentElement, which would run on through the rest of the list.
            t.text = xml.readElementText();
            s.totals.push_back(t);
        } else {
            fail(xml, QStringLiteral("elemento desconhecido em <list>: <%1>").arg(tag));
        }
    }
    return s;
}

}  // namespace report
