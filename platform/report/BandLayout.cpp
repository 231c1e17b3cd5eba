/*
 * Lays out one report band: its compiled objects become positioned items, with coordinates
 * measured from the band's top. Each object is first laid out alone, with item heights counted
 * from its own top; layoutBand then pushes objects down below grown memos, pulls them up over
 * collapsed ones, and finally aligns, moves and clips the items. Memo text passes through
 * evaluation, markup removal, and then wrapping or shortening, and the same pass records cells for
 * the spreadsheet export. Fonts are shared as indexes into one list, which a shrunk memo may
 * extend during layout. findCut serves a band that has to be split, choosing a height that slices
 * no item.
 */
#include "platform/report/BandLayout.h"

#include <QHash>
#include <cmath>

#include "platform/report/Barcode.h"
#include "platform/report/Chart.h"
#include "platform/report/Fonts.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

namespace report::detail {

namespace {

// Slack in comparisons, so a sum of doubles that lands a hair over the limit still counts as
// fitting.
constexpr double Eps = 0.01;
// Text keeps this distance from a memo's left and right edges.
constexpr double GapX = 0.5;

struct Span {
    int start, length;
};

// Removes <b> and </b>, returning the bold runs of the plain text.
QString stripMarkup(const QString& in, std::vector<std::pair<int, int>>& bold) {
    QString out;
    out.reserve(in.size());
    int boldStart = -1;
    for (int i = 0; i < in.size();) {
        if (in.mid(i, 3).compare(QLatin1String("<b>"), Qt::CaseInsensitive) == 0) {
            if (boldStart < 0) boldStart = int(out.size());
            i += 3;
        } else if (in.mid(i, 4).compare(QLatin1String("</b>"), Qt::CaseInsensitive) == 0) {
            if (boldStart >= 0 && out.size() > boldStart)
                bold.emplace_back(boldStart, int(out.size()) - boldStart);
            boldStart = -1;
            i += 4;
        } else {
            out += in[i++];
        }
    }
    if (boldStart >= 0 && out.size() > boldStart)
        bold.emplace_back(boldStart, int(out.size()) - boldStart);
    return out;
}

// Cuts the runs to a slice of the text and counts them from the slice's start: the run (3, 5) seen
// from start 5 with length 10 becomes (0, 3).
std::vector<std::pair<int, int>> runsIn(const std::vector<std::pair<int, int>>& bold, int start,
                                        int len) {
    std::vector<std::pair<int, int>> out;
    for (auto [s, n] : bold) {
        int a = std::max(s, start), b = std::min(s + n, start + len);
        if (b > a) out.emplace_back(a - start, b - a);
    }
    return out;
}

// Greedy word wrap; a word wider than the line is broken between characters.
template <class Measure>
std::vector<Span> wrap(const QString& text, double maxWidth, Measure width) {
    std::vector<Span> lines;
    int pos = 0;
    // The test includes the position just past the end, so an empty text, or one ending in a line
    // break, still yields an empty line.
    while (pos <= text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0) end = int(text.size());
        int paraEnd = end > pos && text[end - 1] == QLatin1Char('\r') ? end - 1 : end;
        int lineStart = pos, lineEnd = pos, i = pos;
        bool emitted = false;
        while (i < paraEnd) {
            // One step takes the blanks and the word after them together, so the blanks count in
            // the width only if that word stays on the line.
            int j = i;
            while (j < paraEnd && text[j] == QLatin1Char(' ')) ++j;
            while (j < paraEnd && text[j] != QLatin1Char(' ')) ++j;
            if (width(lineStart, j - lineStart) <= maxWidth + Eps) {
                lineEnd = i = j;
            } else if (lineEnd == lineStart) {
                // Nothing is on the line yet, so the word itself is too wide. At least one
                // character is taken even if it does not fit; otherwise the loop would not
                // advance.
                int k = lineStart + 1;
                while (k < j && width(lineStart, k + 1 - lineStart) <= maxWidth + Eps) ++k;
                lines.push_back({lineStart, k - lineStart});
                emitted = true;
                lineStart = lineEnd = i = k;
            } else {
                // With room for 10 characters, "aaaa bbbb cccc" closes its first line as (0, 9).
                // The blank at 9 is skipped and the next line starts at 10.
                lines.push_back({lineStart, lineEnd - lineStart});
                emitted = true;
                lineStart = lineEnd;
                while (lineStart < paraEnd && text[lineStart] == QLatin1Char(' ')) ++lineStart;
                lineEnd = i = lineStart;
            }
        }
        // Writes the rest of the paragraph, or one empty line for an empty paragraph so that blank
        // lines keep their height.
        if (lineEnd > lineStart || !emitted) lines.push_back({lineStart, lineEnd - lineStart});
        pos = end + 1;
    }
    return lines;
}

QImage pictureOf(const CompiledObject& co) {
    if (!co.hasPicture) return co.object->image;
    static QHash<QByteArray, QImage> cache;
    QByteArray bytes = co.picture.value().toBytes();
    if (bytes.isEmpty()) return {};
    auto it = cache.find(bytes);
    if (it == cache.end()) {
        // The whole cache is dropped once it holds more than 32 pictures, which bounds memory
        // without tracking use. Bytes that do not decode are kept as a null image and so are not
        // decoded again.
        if (cache.size() > 32) cache.clear();
        it = cache.insert(bytes, QImage::fromData(bytes));
    }
    return it.value();
}

// A page with a fixed line pitch overrides the font's own height.
double lineHeightOf(const FontSpec& f, const PageSetup& page) {
    return page.linePitch > 0 ? page.linePitch : TextMeasure::of(f).lineHeight();
}

// All rows of the chart's dataset, limited and sorted as the chart says.
std::vector<Item> chartItems(const CompiledObject& co, const std::vector<FontSpec>& fonts) {
    const ReportObject& o = *co.object;
    std::vector<ChartPoint> points;
    if (RowSource* src = co.chartValue.source) {
        // Reading the points moves the dataset's current row. It must be put back, since fields
        // evaluated afterwards read from that row.
        const int saved = src->currentRow();
        points.reserve(size_t(src->rowCount()));
        for (int row = 0; row < src->rowCount(); ++row) {
            src->setCurrentRow(row);
            points.push_back({co.chartLabel.displayText(), co.chartValue.value().toCurrency()});
        }
        src->setCurrentRow(saved);
    }
    const ChartFonts f{co.font, co.titleFont, fonts[co.font], fonts[co.titleFont]};
    return layoutChart(
        o, limitBars(std::move(points), o.chart.maxBars, o.chart.rest, o.chart.descending),
        QRectF(o.rect.x(), 0, o.rect.width(), o.rect.height()), f);
}

// An object during layout: `rect` stays as designed, `grow` is the height its content needs beyond
// that, and `shift` is how far it moves down, negative when it moves up.
struct Placed {
    const CompiledObject* co;
    QRectF rect;
    double grow = 0, shift = 0;
    bool collapsed = false;   // an empty memo that takes no room
    std::vector<Item> items;  // y from the object's top
};

}  // namespace

// Must run before the chart is laid out: it registers both fonts and resolves the fields
// chartItems reads. The title is the object's font in bold at 1.25 times its size, so 8 pt gives
// 10 pt.
void compileChart(CompiledObject& co, const Report& r, PreparedReport& out) {
    const ReportObject& o = *co.object;
    co.font = out.fontIndex(o.font);
    FontSpec title = o.font;
    title.bold = true;
    title.size = o.font.size * 1.25;
    co.titleFont = out.fontIndex(title);
    co.chartLabel = resolveField(o.chart.label, r, o.name);
    co.chartValue = resolveField(o.chart.value, r, o.name);
    // chartItems steps through the rows of the value's dataset alone; a label from another one
    // would not advance with it.
    if (co.chartLabel.source != co.chartValue.source)
        throw LayoutError(QStringLiteral("Relatório %1, objeto %2: rótulo e valor do gráfico "
                                         "devem vir do mesmo dataset")
                              .arg(r.name(), o.name));
}

QString evaluate(const std::vector<Segment>& segs, const QString& format, const EvalContext& ctx) {
    if (segs.size() == 1 && segs[0].kind == Segment::Literal) return segs[0].text;
    QString out;
    for (const Segment& s : segs) {
        // A segment's own format wins over the memo's.
        const QString& f = s.format.isEmpty() ? format : s.format;
        switch (s.kind) {
            case Segment::Literal: out += s.text; break;
            case Segment::Field:
                out += f.isEmpty() ? s.field.displayText() : formatValue(s.field.value(), f);
                break;
            case Segment::Page: out += QString::number(ctx.page); break;
            // The total is not taken from the context; a one-character mark goes into the text,
            // and layoutBand flags the band through hasTotalPages.
            case Segment::TotalPages: out += QChar(TotalPagesMark); break;
            // Date and time come from the context, not the clock, so bands laid out with the same
            // `now` agree.
            case Segment::Date: out += ctx.now.date().toString(QStringLiteral("dd/MM/yyyy")); break;
            case Segment::Time: out += ctx.now.time().toString(QStringLiteral("HH:mm:ss")); break;
            case Segment::Line: out += QString::number(ctx.line); break;
            case Segment::Agg: {
                // `aggregates` is dereferenced unchecked: the context must supply it whenever a
                // segment refers to an aggregate.
                const Aggregate& a = (*ctx.aggregates)[s.aggregate];
                // A count reads as a quantity: with the thousands dot.
                out += a.count && f.isEmpty() ? formatFixed(a.rows, 0, 0, true)
                                              : formatValue(a.result(), f);
                break;
            }
        }
    }
    return out;
}

// Finds an equal font or appends it. Appending may reallocate the list, so a reference into it
// must not be held across this call.
static quint16 fontIndexIn(std::vector<FontSpec>& fonts, const FontSpec& f) {
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f) return quint16(i);
    fonts.push_back(f);
    return quint16(fonts.size() - 1);
}

// The longest start of the text that fits `room` with `tail` after it, cut at a whole character
// (never inside a surrogate pair); blanks before the tail dropped.
template <class Measure>
int fittingLength(const QString& text, double room, double tail, Measure width) {
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        // Rounding up makes `lo` advance when just two candidates remain; rounding down would loop
        // for ever.
        const int mid = (lo + hi + 1) / 2;
        if (width(0, mid) + tail <= room + Eps)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && lo < text.size() && text[lo - 1].isHighSurrogate()) --lo;
    if (tail > 0)
        while (lo > 0 && text[lo - 1] == QLatin1Char(' ')) --lo;
    return lo;
}

static void layoutMemo(Placed& p, const EvalContext& ctx, const PageSetup& page,
                       std::vector<FontSpec>& fonts, std::vector<StreamCell>& cells) {
    const ReportObject& o = *p.co->object;
    std::vector<std::pair<int, int>> bold;
    QString text = evaluate(p.co->segments, o.format, ctx);
    if (o.markup) text = stripMarkup(text, bold);
    // A memo showing one value alone keeps it typed for the spreadsheet export.
    db::Value value;
    const auto& segs = p.co->segments;
    if (segs.size() == 1 && segs[0].kind == Segment::Field)
        value = segs[0].field.value();
    else if (segs.size() == 1 && segs[0].kind == Segment::Agg)
        value = (*ctx.aggregates)[segs[0].aggregate].result();
    const QString& cellFormat =
        segs.size() == 1 && !segs[0].format.isEmpty() ? segs[0].format : o.format;
    // Recorded before the early return and before any shortening, so the export gets empty memos
    // too, and the full text of those cut on paper. The position is the designed one, without
    // shifts.
    cells.push_back({o.name, text, o.rect.x(), o.rect.width(), int(o.align), o.rect.y(),
                     std::move(value), cellFormat});
    if (text.isEmpty()) {
        p.collapsed = o.collapse;
        return;
    }

    // A copy, because fontIndexIn may reallocate `fonts` further down.
    const FontSpec font = fonts[p.co->font];
    const bool chars = page.textColumns > 0;
    const TextMeasure& tm = TextMeasure::of(font);
    FontSpec boldFont = font;
    boldFont.bold = true;
    // Adds up normal and bold stretches measured in their own fonts: four characters with the bold
    // run (1, 2) are measured as 1 normal, 2 bold and 1 normal. It reads `text` and `bold` by
    // reference, so it must be called before they are cut.
    auto width = [&](int start, int len) {
        if (chars) return len * CharWidthMm;
        if (bold.empty()) return tm.width(text.mid(start, len));
        double w = 0;
        int at = start;
        for (auto [s, n] : runsIn(bold, start, len)) {
            w += tm.width(text.mid(at, start + s - at)) +
                 TextMeasure::of(boldFont).width(text.mid(start + s, n));
            at = start + s + n;
        }
        return w + tm.width(text.mid(at, start + len - at));
    };
    const double gap = chars ? 0 : GapX;
    const bool multi = o.wordWrap || o.canGrow || text.contains(QLatin1Char('\n'));
    Item base;
    base.kind = Item::Text;
    base.font = p.co->font;
    base.name = o.name;
    if (!multi) {
        // A single line keeps the memo's full height, so the designed vertical alignment still
        // applies. Its top is 0 here; layoutBand adds the object's position.
        base.rect = QRectF(o.rect.x(), 0, o.rect.width(), o.rect.height());
        base.align = int(o.align);
        const double room = o.rect.width() - 2 * gap;
        if (chars) {
            // A character memo prints no more characters than its columns.
            text = text.left(qMax(0, qRound(o.rect.width() / CharWidthMm)));
        } else if ((!bold.empty() || text.size() * tm.widestChar() > room) &&
                   width(0, int(text.size())) > room + Eps) {
            bool cut = true;
            if (o.overflow == ReportObject::Overflow::Shrink) {
                // Quarter points down to 4 pt or to 40 % of the designed size.
                FontSpec small = font;
                const double full = tm.width(text);
                // At 10 pt with 43 mm of room for 50 mm of text, the exact size is 8.6, rounded
                // down to 8.5. Rounding up could make the text too wide again.
                small.size = std::floor(font.size * room / full * 4) / 4;
                // The larger floor wins: 4 pt for a 10 pt font, 8 pt for a 20 pt one.
                small.size = std::max(small.size, std::max(4.0, font.size * 0.4));
                if (small.size < font.size) {
                    base.font = fontIndexIn(fonts, small);
                    cut = TextMeasure::of(small).width(text) > room + Eps;
                    // Still too wide at the smallest size: the text is cut with an ellipsis
                    // measured in the small font, and its bold runs are dropped.
                    if (cut) {
                        const TextMeasure& sm = TextMeasure::of(small);
                        const QString ell = QStringLiteral("…");
                        text = text.left(fittingLength(
                                   text, room, sm.width(ell),
                                   [&](int st, int n) { return sm.width(text.mid(st, n)); })) +
                               ell;
                        bold.clear();
                    }
                    // The shrunk text is settled, so the cut below, which measures at the designed
                    // size, must not run on it.
                    cut = false;
                }
            }
            if (cut) {
                const bool ellipsis = o.overflow != ReportObject::Overflow::Clip;
                const QString ell = ellipsis ? QStringLiteral("…") : QString();
                // Clipping reserves no tail and adds no ellipsis. Otherwise the ellipsis takes its
                // width out of the room and stays outside the bold runs, which are trimmed to the
                // characters kept.
                const int n = fittingLength(text, room, ellipsis ? tm.width(ell) : 0, width);
                text = text.left(n) + ell;
                bold = runsIn(bold, 0, n);
            }
        }
        base.text = text;
        base.bold = std::move(bold);
        p.items.push_back(std::move(base));
        return;
    }
    const double lh = page.linePitch > 0 ? page.linePitch : tm.lineHeight();
    // Without wrapping, a measure of zero makes whatever stands between line breaks fit, so the
    // text splits at those breaks alone.
    std::vector<Span> lines = o.wordWrap || o.canGrow
                                  ? wrap(text, o.rect.width() - 2 * gap, width)
                                  : wrap(text, 1e9, [](int, int) { return 0.0; });
    const double content = lines.size() * lh;
    // Five lines of 4 mm in a memo 12 mm high give a growth of 8.
    if (o.canGrow && content > o.rect.height()) p.grow = content - o.rect.height();
    // Every line becomes an item one line high, so vertical alignment within the memo no longer
    // applies and the top is used.
    base.align = int((o.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    for (size_t i = 0; i < lines.size(); ++i) {
        double top = i * lh;
        // With a height of 10 and lines of 4, those at 0 and 4 stay and the one at 8 is dropped.
        // The first line passes here even in a memo too low for it; layoutBand still checks it
        // against the band.
        if (!o.canGrow && top + lh > o.rect.height() + Eps && i > 0) break;  // a fixed memo clips
        Item it = base;
        it.rect = QRectF(o.rect.x(), top, o.rect.width(), lh);
        it.text = text.mid(lines[i].start, lines[i].length);
        if (!bold.empty()) it.bold = runsIn(bold, lines[i].start, lines[i].length);
        p.items.push_back(std::move(it));
    }
}

// The order of steps matters: growth is settled first, then the collapse is subtracted from the
// shifts, and clipping comes last because it needs the final height. Items keep the order of
// `objects`. `fonts` may be longer on return.
LaidBand layoutBand(const Band& band, const std::vector<CompiledObject>& objects,
                    const EvalContext& ctx, const PageSetup& page, std::vector<FontSpec>& fonts) {
    LaidBand out;
    std::vector<Placed> placed;
    placed.reserve(objects.size());
    bool anyGrow = false;
    for (const CompiledObject& co : objects) {
        const ReportObject& o = *co.object;
        Placed p{&co, o.rect, 0, 0, false, {}};
        if (o.kind == ObjectKind::Memo) {
            layoutMemo(p, ctx, page, fonts, out.cells);
            for (const Segment& s : co.segments) out.hasTotalPages |= s.kind == Segment::TotalPages;
        } else if (o.kind == ObjectKind::Line) {
            Item it;
            it.kind = Item::Line;
            it.rect = QRectF(o.rect.x(), 0, o.rect.width(), o.rect.height());
            it.lineWidth = o.lineWidth;
            it.name = o.name;
            p.items.push_back(it);
        } else if (o.kind == ObjectKind::Chart) {
            p.items = chartItems(co, fonts);
        } else if (o.kind == ObjectKind::Barcode) {
            p.items = layoutBarcode(evaluate(co.segments, QString(), ctx), o.barcode,
                                    QRectF(o.rect.x(), 0, o.rect.width(), o.rect.height()), co.font,
                                    fonts, o.name);
        } else {
            QImage img = pictureOf(co);
            if (!img.isNull()) {
                Item it;
                it.kind = Item::Picture;
                it.rect = QRectF(o.rect.x(), 0, o.rect.width(), o.rect.height());
                it.image = img;
                it.keepAspect = o.keepAspect;
                it.name = o.name;
                p.items.push_back(it);
            }
        }
        anyGrow |= p.grow > 0;
        placed.push_back(std::move(p));
    }

    // Character pages advance the paper by whole lines, whatever height a routine set in mm.
    const double designHeight =
        page.textColumns > 0 ? std::round(band.height / CharLineMm) * CharLineMm : band.height;
    double height = designHeight;
    if (anyGrow) {
        // What lies below a grown object, overlapping it across, moves down with it.
        std::vector<Placed*> order;
        for (Placed& p : placed) order.push_back(&p);
        // From top to bottom, an object's shift is final before those below it read it, which lets
        // pushes add up down a chain: a growth of 8, then one of 3 beneath it, moves the third
        // object by 11.
        std::stable_sort(order.begin(), order.end(), [](const Placed* a, const Placed* b) {
            return a->rect.top() < b->rect.top();
        });
        for (size_t i = 0; i < order.size(); ++i) {
            Placed& o = *order[i];
            for (size_t j = 0; j < i; ++j) {
                const Placed& g = *order[j];
                if (g.grow + g.shift <= 0 || g.rect.bottom() > o.rect.top() + Eps) continue;
                if (g.rect.right() <= o.rect.left() + Eps || o.rect.right() <= g.rect.left() + Eps)
                    continue;
                // The largest push counts, not the sum: two memos side by side growing by 8 and 3
                // move what lies under both by 8.
                o.shift = std::max(o.shift, g.shift + g.grow);
            }
        }
        // Free space at the bottom absorbs growth first: in a band of 20, a memo ending at 10 that
        // grows by 5 changes nothing, while one ending at 18 that grows by 8 raises the height to
        // 26.
        for (const Placed& p : placed)
            if (p.rect.bottom() <= designHeight + Eps && (p.grow > 0 || p.shift > 0))
                height = std::max(height, p.rect.bottom() + p.shift + p.grow);
    }
    // Empty collapsing memos give their height back: what starts below each moves up by it.
    std::vector<std::pair<double, double>> gone;  // (bottom, height) within the design height
    for (const Placed& p : placed)
        if (p.collapsed && p.rect.bottom() <= designHeight + Eps)
            gone.emplace_back(p.rect.bottom(), p.rect.height());
    if (!gone.empty()) {
        // The move applies across the band's full width: once a 4 mm memo ending at 10 collapses,
        // an object starting at 10 goes to 6 and a band of 30 becomes 26.
        for (Placed& p : placed)
            for (auto [bottom, h] : gone)
                if (p.rect.top() >= bottom - Eps) p.shift -= h;
        for (auto [bottom, h] : gone) height -= h;
        height = std::max(0.0, height);
    }
    out.height = height;

    // Objects beyond the band's height are clipped: a text line shows only when it fits whole.
    const double bandWidth = band.columns > 1 && band.columnWidth > 0
                                 ? band.columnWidth
                                 : page.printableWidth() / std::max(1, band.columns);
    for (Placed& p : placed) {
        const double top = p.rect.top() + p.shift;
        double dx = 0;
        switch (p.co->object->bandAlign) {
            case BandAlign::None: break;
            case BandAlign::Left: dx = -p.rect.left(); break;
            // In a band 190 wide, an object 50 wide designed at 10 gets dx = 70 - 10 = 60. The
            // items already include the designed left edge, hence the subtraction.
            case BandAlign::Center: dx = (bandWidth - p.rect.width()) / 2 - p.rect.left(); break;
            case BandAlign::Right: dx = bandWidth - p.rect.width() - p.rect.left(); break;
        }
        for (Item& it : p.items) {
            it.rect.translate(dx, top);
            if (it.kind == Item::Text) {
                double bottom = it.rect.bottom();
                // Top-aligned text needs room for just one line of its font, so a tall memo
                // reaching past the band still shows its text if that line fits.
                if (it.align & Qt::AlignTop)
                    bottom = it.rect.top() +
                             std::min(it.rect.height(), lineHeightOf(fonts[it.font], page));
                if (bottom > height + Eps) continue;
            } else if (it.rect.top() >= height - Eps &&
                       !(it.kind == Item::Line && it.rect.top() < height + Eps)) {
                continue;
            } else if (it.rect.bottom() > height) {
                it.rect.setBottom(height);
            }
            out.items.push_back(std::move(it));
        }
    }
    return out;
}

// Finds a height at or above `limit` where the band can be split without slicing an item; 0 means
// no such place was found. With a limit of 50, an item from 45 to 60 moves the cut to 45, and
// another from 40 to 48 then moves it to 40.
double findCut(const LaidBand& band, double limit) {
    double cut = limit;
    // Raising the cut may make it cross an item already checked, so the pass repeats until nothing
    // moves. Each move lowers the value by more than Eps, so the loop ends.
    for (bool moved = true; moved && cut > 0;) {
        moved = false;
        for (const Item& it : band.items) {
            double top = it.rect.top(), bottom = std::max(it.rect.bottom(), top);
            if (top < cut - Eps && bottom > cut + Eps) {
                cut = top;
                moved = true;
            }
        }
    }
    return std::max(0.0, cut);
}

}  // namespace report::detail
