#include "platform/report/Painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "platform/report/Fonts.h"
#include "platform/report/TextPage.h"

namespace report {

namespace {

// As the engine: text keeps this distance from a memo's left and right edges.
constexpr double GapX = 0.5;
constexpr double TextPagePadMm = 5;

void drawRuns(QPainter& p, const Item& it, const QRectF& r, const QFont& normal,
              const QFont& bold) {
    // Text with bold runs: pieces side by side, placed as a whole by the alignment.
    struct Piece {
        QString text;
        const QFont* font;
        double width;
    };
    std::vector<Piece> pieces;
    int at = 0;
    auto add = [&](int start, int len, const QFont& f) {
        if (len <= 0) return;
        QString t = it.text.mid(start, len);
        pieces.push_back({t, &f, QFontMetricsF(f, p.device()).horizontalAdvance(t)});
    };
    for (auto [s, n] : it.bold) {
        add(at, s - at, normal);
        add(s, n, bold);
        at = s + n;
    }
    add(at, int(it.text.size()) - at, normal);
    double total = 0;
    for (const Piece& pc : pieces) total += pc.width;
    double x = r.left();
    if (it.align & Qt::AlignRight)
        x = r.right() - total;
    else if (it.align & Qt::AlignHCenter)
        x = r.left() + (r.width() - total) / 2;
    const int v = it.align & Qt::AlignVertical_Mask;
    for (const Piece& pc : pieces) {
        p.setFont(*pc.font);
        p.drawText(QRectF(x, r.top(), pc.width + 1, r.height()),
                   v | Qt::AlignLeft | Qt::TextDontClip, pc.text);
        x += pc.width;
    }
}

// One line of text where QPainter's box layout would put it, drawn from its baseline: the box
// form lays the line out again for each item, which a PDF of many pages pays for item by item.
// Texts the box form treats specially (line breaks, tabs, spaces at either end) take that form.
bool drawLine(QPainter& p, const QRectF& box, int flags, const QString& text,
              const QFontMetricsF& fm) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) return false;
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c)) return false;
    // The line's height is its font's ascent and descent; its width, its advance.
    const double height = fm.ascent() + fm.descent();
    double y = box.top();
    if (flags & Qt::AlignBottom)
        y = box.bottom() - height;
    else if (flags & Qt::AlignVCenter)
        y = box.top() + (box.height() - height) / 2;
    double x = box.left();
    if (flags & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double width = fm.horizontalAdvance(text);
        x = (flags & Qt::AlignRight) ? box.right() - width : box.left() + (box.width() - width) / 2;
    }
    p.drawText(QPointF(x, y + fm.ascent()), text);
    return true;
}

// A character page as its printer prints it: the text lines in a fixed-pitch font (12 points
// is 2.54 mm a character), one line every sixth of an inch.
void paintTextPage(const PreparedReport& r, int pageNo, QPainter& p, double dpi, QPointF origin) {
    const double k = dpi / 25.4;
    p.save();
    p.setPen(Qt::black);
    p.setFont(toQFont(FontSpec{QStringLiteral("Courier New"), 12}));
    const QStringList lines = textLines(r, pageNo);
    // Character by character in its cell, so the columns hold whatever the font's advance.
    const double w = CharWidthMm * k, h = CharLineMm * k;
    for (int i = 0; i < lines.size(); ++i)
        for (int c = 0; c < lines[i].size(); ++c)
            if (lines[i][c] != QLatin1Char(' '))
                p.drawText(QRectF(origin.x() + c * w, origin.y() + i * h, w, h),
                           Qt::AlignCenter | Qt::TextDontClip, QString(lines[i][c]));
    p.restore();
}

// A barcode symbol on whole device pixels: each module the same whole number of pixels from the
// symbol's rounded start, so bars and spaces keep their ratios for the scanner. Bars and digits
// share it, so the digits stay under their bars whatever the rounding took off.
struct Symbol {
    double start = 0;     // the symbol's first module, device pixels
    double modulePx = 1;  // device pixels a module
    double scale = 1;     // printed module over designed module
};

Symbol snapSymbol(const Item& it, double symbolLeftMm, double k, QPointF origin) {
    Symbol s;
    // Never wider than designed beyond a tenth of a pixel a module: the quiet zones stay clear.
    s.modulePx = std::max(1.0, std::floor(it.module * k + 0.1));
    s.scale = s.modulePx / (it.module * k);
    const double modules = std::round(it.lineWidth / it.module);
    // The symbol stays centred where the layout put it, whatever the rounding took off.
    const double drift = std::round(modules * (it.module * k - s.modulePx) / 2);
    s.start = std::round(origin.x() + symbolLeftMm * k) + drift;
    return s;
}

// A bar without smoothing. Vector output (PDF, printer drivers at their own resolution) draws
// it the same way at its dpi.
void paintBar(QPainter& p, const Item& it, double k, QPointF origin) {
    const Symbol s = snapSymbol(it, it.rect.left() - it.moduleOffset, k, origin);
    const double first = std::round(it.moduleOffset / it.module);
    const double count = std::max(1.0, std::round(it.rect.width() / it.module));
    const double top = std::round(origin.y() + it.rect.top() * k);
    const QRectF r(s.start + first * s.modulePx, top, count * s.modulePx,
                   std::round(origin.y() + it.rect.bottom() * k) - top);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, QColor::fromRgba(it.color));
    p.restore();
}

// A barcode digit centred on its seven modules as printed, its size following the module's.
// The engine widened its box by the text gap on each side.
void paintBarDigit(QPainter& p, const Item& it, const QFont& font, double k, QPointF origin) {
    const Symbol s = snapSymbol(it, it.rect.left() + GapX - it.moduleOffset, k, origin);
    const double first = std::round(it.moduleOffset / it.module);
    const double cells = std::round((it.rect.width() - 2 * GapX) / it.module);
    QFont f = font;
    f.setPointSizeF(font.pointSizeF() * s.scale);
    p.setFont(f);
    p.drawText(QRectF(s.start + first * s.modulePx, origin.y() + it.rect.top() * k,
                      cells * s.modulePx, it.rect.height() * k),
               int(Qt::AlignHCenter | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
               it.text);
}

}  // namespace

void paintPage(const PreparedReport& r, int pageNo, QPainter& p, double dpi, QPointF origin) {
    if (pageNo < 0 || pageNo >= r.pageCount()) return;
    registerFonts();
    if (r.textColumns > 0) return paintTextPage(r, pageNo, p, dpi, origin);
    const double k = dpi / 25.4;
    auto rect = [&](const QRectF& mm) {
        return QRectF(origin.x() + mm.x() * k, origin.y() + mm.y() * k, mm.width() * k,
                      mm.height() * k);
    };
    std::vector<QFont> fonts, bolds;
    std::vector<QFontMetricsF> metrics;
    for (const FontSpec& f : r.fonts) {
        fonts.push_back(toQFont(f));
        metrics.emplace_back(fonts.back(), p.device());
        FontSpec b = f;
        b.bold = true;
        bolds.push_back(toQFont(b));
    }
    const double gap = GapX * k;
    p.save();
    p.setPen(Qt::black);
    int current = -1;
    for (const Item& it : r.pages[pageNo].items) {
        switch (it.kind) {
            case Item::Text: {
                if (it.module > 0) {
                    paintBarDigit(p, it, fonts[it.font], k, origin);
                    current = -1;
                    break;
                }
                QRectF box = rect(it.rect).adjusted(gap, 0, -gap, 0);
                if (!it.bold.empty()) {
                    drawRuns(p, it, box, fonts[it.font], bolds[it.font]);
                    current = -1;
                    break;
                }
                if (current != it.font) p.setFont(fonts[it.font]), current = it.font;
                int flags = it.align & ~Qt::AlignJustify;
                if (!(flags & Qt::AlignHorizontal_Mask)) flags |= Qt::AlignLeft;
                // The engine already cut the text to its box; a raster font rounded to whole
                // pixels may come out a little wider and must not lose a glyph's edge to a clip.
                if (!drawLine(p, box, flags, it.text, metrics[it.font]))
                    p.drawText(box, flags | Qt::TextSingleLine | Qt::TextDontClip, it.text);
                break;
            }
            case Item::Line: {
                QPen pen(Qt::black);
                pen.setWidthF(std::max(1.0, it.lineWidth * k));
                p.setPen(pen);
                QRectF l = rect(it.rect);
                p.drawLine(l.topLeft(), l.bottomRight());
                p.setPen(Qt::black);
                break;
            }
            case Item::Picture: {
                QRectF box = rect(it.rect);
                QSizeF s = it.image.size();
                if (it.keepAspect && !s.isEmpty()) {
                    s.scale(box.size(), Qt::KeepAspectRatio);
                    box =
                        QRectF(box.left() + (box.width() - s.width()) / 2,
                               box.top() + (box.height() - s.height()) / 2, s.width(), s.height());
                }
                p.drawImage(box, it.image);
                break;
            }
            case Item::Box:
                if (it.module > 0) {
                    paintBar(p, it, k, origin);
                    break;
                }
                p.fillRect(rect(it.rect), QColor::fromRgba(it.color));
                break;
        }
    }
    p.restore();
}

QImage pageImage(const PreparedReport& r, int page, double dpi) {
    if (page < 0 || page >= r.pageCount()) return {};
    // A character page has no margins of its own: its picture gets a blank border.
    const double pad = r.textColumns > 0 ? TextPagePadMm : 0;
    const QSizeF mm = r.pages[page].size + QSizeF(2 * pad, 2 * pad);
    QImage img(qMax(1, qRound(mm.width() * dpi / 25.4)), qMax(1, qRound(mm.height() * dpi / 25.4)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(r, page, p, dpi, QPointF(pad, pad) * dpi / 25.4);
    return img;
}

}  // namespace report
