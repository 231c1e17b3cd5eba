#include "platform/report/Chart.h"

#include <QColor>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/report/Fonts.h"
#include "platform/report/Format.h"

namespace report {

namespace {

// The painter keeps text this far inside its box: text boxes are widened by it.
constexpr double TextGap = 0.5;
constexpr double Pad = 2;        // inside the object's frame
constexpr double Arrow = 2;      // from a bar's end to its mark
constexpr double MarkGap = 1.5;  // horizontal bars: from the bar's end to its value
constexpr double TickLen = 1;
constexpr double BarShare = 0.7;  // of each bar's slot; the rest is the gap between bars
constexpr int MaxTicks = 8;
constexpr QRgb GridColor = 0xffd9d9d9;
constexpr double GridWidth = 0.15;

constexpr QRgb Palette[] = {0xffd62728, 0xff2ca02c, 0xffffc000, 0xff1f77b4, 0xffff7f0e,
                            0xff9467bd, 0xff17becf, 0xffe377c2, 0xff8c564b, 0xffbcbd22,
                            0xff7f7f7f, 0xff393b79, 0xff637939, 0xff8c6d31, 0xff843c39,
                            0xff7b4173, 0xff3182bd, 0xffe6550d, 0xff31a354, 0xff756bb1};

double niceStep(double range, int maxTicks) {
    const double raw = range / std::max(1, maxTicks);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * mag;
}

class ChartBuilder {
public:
    ChartBuilder(const ReportObject& o, const std::vector<ChartPoint>& bars, const ChartFonts& f)
        : o_(o),
          c_(o.chart),
          bars_(bars),
          f_(f),
          tm_(TextMeasure::of(f.normalSpec)),
          lh_(tm_.lineHeight()) {
        for (const ChartPoint& b : bars) {
            total_ += b.value;
            lo_ = std::min(lo_, b.value.toDouble());
            hi_ = std::max(hi_, b.value.toDouble());
        }
        if (hi_ - lo_ < 1e-9) hi_ = lo_ + 1;
    }

    std::vector<Item> build(QRectF area) {
        QRectF free = area.adjusted(Pad, Pad, -Pad, -Pad);
        const double tlh = TextMeasure::of(f_.titleSpec).lineHeight();
        for (const QString& t : o_.text.split(QLatin1Char('\n'))) {
            if (t.trimmed().isEmpty()) continue;
            text(QStringLiteral("title"), t, QRectF(free.left(), free.top(), free.width(), tlh),
                 Qt::AlignHCenter, f_.title);
            free.setTop(free.top() + tlh);
        }
        if (bars_.empty()) return std::move(out_);
        free.setTop(free.top() + lh_ / 2);
        if (c_.legend) legend(free);
        if (c_.horizontal)
            horizontal(free);
        else
            vertical(free);
        return std::move(out_);
    }

private:
    void text(const QString& part, const QString& t, const QRectF& r, Qt::Alignment align,
              quint16 font) {
        Item it;
        it.kind = Item::Text;
        it.name = o_.name + QLatin1Char(':') + part;
        it.font = font;
        it.align = int(align | Qt::AlignVCenter);
        it.rect = r.adjusted(-TextGap, 0, TextGap, 0);
        it.text = t;
        out_.push_back(std::move(it));
    }
    void line(const QString& part, QPointF a, QPointF b) {
        Item it;
        it.kind = Item::Line;
        it.name = o_.name + QLatin1Char(':') + part;
        it.rect = QRectF(a, b);
        it.lineWidth = 0.2;
        out_.push_back(std::move(it));
    }
    void box(const QString& part, const QRectF& r, QRgb color) {
        Item it;
        it.kind = Item::Box;
        it.name = o_.name + QLatin1Char(':') + part;
        it.rect = r;
        it.color = color;
        out_.push_back(std::move(it));
    }

    QString valueText(double v) const {
        return formatValue(db::Value(db::Currency::fromDouble(v)), o_.format);
    }
    // Ticks a whole number apart show no decimals ("R$ 500", not "R$ 500,00").
    QString tickText(double v) const {
        static const QRegularExpression decimals(QStringLiteral("\\.\\d+([mnfMNF])$"));
        QString f = o_.format;
        if (step_ >= 1 && std::abs(step_ - std::round(step_)) < 1e-9)
            f.replace(decimals, QStringLiteral(".0\\1"));
        return formatValue(db::Value(db::Currency::fromDouble(v)), f);
    }
    QString markText(const ChartPoint& b) const {
        if (c_.marks == ChartSpec::Marks::Percent) return percentText(b.value, total_);
        return formatValue(db::Value(b.value), o_.format);
    }
    double markWidth() const {
        double w = 0;
        if (c_.marks != ChartSpec::Marks::None)
            for (const ChartPoint& b : bars_) w = std::max(w, tm_.width(markText(b)));
        return w;
    }

    // Ticks over the range, at most as many as `room` allows for labels `labelSize` apart.
    std::vector<double> ticks(double room, double labelSize) {
        const int n = std::clamp(int(room / std::max(labelSize, 1.0)), 1, MaxTicks);
        const double step = niceStep(hi_ - lo_, n);
        step_ = step;
        lo_ = std::floor(lo_ / step + 1e-9) * step;
        hi_ = std::ceil(hi_ / step - 1e-9) * step;
        std::vector<double> t;
        for (double v = lo_; v <= hi_ + step / 2; v += step)
            t.push_back(std::abs(v) < step / 1e6 ? 0 : v);
        return t;
    }

    void legend(QRectF& free) {
        const double sw = lh_ * 0.6;
        double widest = 0;
        for (const ChartPoint& b : bars_) widest = std::max(widest, tm_.width(b.label));
        const double entry = std::min(free.width(), sw + 1 + widest + 3);
        const int n = int(bars_.size());
        const int cols = std::clamp(int(free.width() / entry), 1, n);
        const int rows = (n + cols - 1) / cols;
        const double top = free.bottom() - rows * lh_;
        const double x0 = free.left() + (free.width() - cols * entry) / 2;
        for (int i = 0; i < n; ++i) {
            const double x = x0 + (i % cols) * entry, y = top + (i / cols) * lh_;
            box(QStringLiteral("legend"), QRectF(x, y + (lh_ - sw) / 2, sw, sw), barColor(i));
            text(QStringLiteral("legend"), bars_[i].label,
                 QRectF(x + sw + 1, y, entry - sw - 1, lh_), Qt::AlignLeft, f_.normal);
        }
        free.setBottom(top - lh_ / 2);
    }

    // Each mark's text box over (under, for a negative value) its bar in `plot`: tallest bars
    // first, each on the nearest line that runs into no mark placed before it.
    std::vector<QRectF> placeMarks(const QRectF& plot) const {
        const double slot = plot.width() / bars_.size();
        const double k = plot.height() / (hi_ - lo_);
        auto yOf = [&](double v) { return plot.bottom() - (v - lo_) * k; };
        std::vector<size_t> ordem(bars_.size());
        for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
        std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
            return std::abs(bars_[a].value.toDouble()) > std::abs(bars_[b].value.toDouble());
        });
        std::vector<QRectF> r(bars_.size());
        std::vector<size_t> postos;
        for (size_t i : ordem) {
            const double v = bars_[i].value.toDouble(), y1 = yOf(v);
            const double w = tm_.width(markText(bars_[i])) + 1;
            const double cx = plot.left() + i * slot + slot / 2;
            QRectF c(cx - w / 2, v < 0 ? y1 + Arrow : y1 - Arrow - lh_, w, lh_);
            auto bate = [&] {
                for (size_t j : postos)
                    if (c.intersects(r[j])) return true;
                return false;
            };
            for (int n = 0; bate() && n < int(bars_.size()); ++n)
                c.translate(0, v < 0 ? lh_ : -lh_);
            r[i] = c;
            postos.push_back(i);
        }
        return r;
    }

    void vertical(QRectF free) {
        if (!c_.valueAxis.isEmpty()) {
            text(QStringLiteral("caption"), c_.valueAxis,
                 QRectF(free.left(), free.top(), free.width(), lh_), Qt::AlignLeft, f_.normal);
            free.setTop(free.top() + lh_);
        }
        const double captionTop = free.bottom() - lh_;
        if (!c_.labelAxis.isEmpty()) free.setBottom(free.bottom() - lh_);
        // A mark stands over its bar, or higher where it would run into a taller neighbour's
        // (many narrow bars): the plot then leaves the room the highest mark needs.
        const bool marcas = c_.marks != ChartSpec::Marks::None;
        const double lo = lo_, hi = hi_;
        double extra = 0;
        QRectF plot;
        std::vector<double> tv;
        double tickW = 0;
        QStringList labels;
        std::vector<QRectF> lugares;
        for (int passo = 0; passo < 3; ++passo) {
            const double mark = marcas ? lh_ + Arrow : 0;
            plot = QRectF(
                free.left(), free.top() + mark + extra, free.width(),
                free.height() - mark - extra - (lo < 0 ? mark : 0) - (c_.categories ? lh_ : 0));
            lo_ = lo;
            hi_ = hi;
            tv = ticks(plot.height(), 2.5 * lh_);
            tickW = 0;
            labels.clear();
            for (double v : tv) {
                labels << tickText(v);
                tickW = std::max(tickW, tm_.width(labels.back()));
            }
            plot.setLeft(plot.left() + tickW + TickLen + 1);
            if (!marcas) break;
            lugares = placeMarks(plot);
            double acima = 0;
            for (const QRectF& r : lugares) acima = std::max(acima, free.top() - r.top());
            if (acima <= 1e-6) break;
            extra += acima;
        }
        const double k = plot.height() / (hi_ - lo_);
        auto yOf = [&](double v) { return plot.bottom() - (v - lo_) * k; };
        if (!c_.labelAxis.isEmpty())
            text(QStringLiteral("caption"), c_.labelAxis,
                 QRectF(plot.left(), captionTop, plot.width(), lh_), Qt::AlignHCenter, f_.normal);
        const double slot = plot.width() / bars_.size();
        if (c_.grid)
            for (double v : tv) {
                if (std::abs(v) <= step_ / 1e6) continue;
                // Pages print in the order of tops, so the line stops at each bar it would cross.
                const double y = yOf(v);
                double from = plot.left();
                for (size_t i = 0; i < bars_.size(); ++i) {
                    const double y1 = yOf(bars_[i].value.toDouble()), y0 = yOf(0);
                    if (y <= std::min(y0, y1) || y >= std::max(y0, y1)) continue;
                    const double x = plot.left() + i * slot + slot * (1 - BarShare) / 2;
                    box(QStringLiteral("grid"),
                        QRectF(from, y - GridWidth / 2, x - from, GridWidth), GridColor);
                    from = x + slot * BarShare;
                }
                box(QStringLiteral("grid"),
                    QRectF(from, y - GridWidth / 2, plot.right() - from, GridWidth), GridColor);
            }

        line(QStringLiteral("axis"), plot.topLeft(), plot.bottomLeft());
        line(QStringLiteral("axis"), QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
        for (size_t i = 0; i < tv.size(); ++i) {
            const double y = yOf(tv[i]);
            line(QStringLiteral("tick"), QPointF(plot.left() - TickLen, y),
                 QPointF(plot.left(), y));
            text(QStringLiteral("tick"), labels[int(i)],
                 QRectF(plot.left() - TickLen - 1 - tickW, y - lh_ / 2, tickW, lh_), Qt::AlignRight,
                 f_.normal);
        }
        for (size_t i = 0; i < bars_.size(); ++i) {
            const ChartPoint& b = bars_[i];
            const double v = b.value.toDouble();
            const double x = plot.left() + i * slot, cx = x + slot / 2;
            const double y0 = yOf(0), y1 = yOf(v);
            box(QStringLiteral("bar"),
                QRectF(x + slot * (1 - BarShare) / 2, std::min(y0, y1), slot * BarShare,
                       std::abs(y1 - y0)),
                barColor(int(i)));
            if (marcas) {
                const QRectF& r = lugares[i];
                line(QStringLiteral("mark"), QPointF(cx, y1),
                     QPointF(cx, v < 0 ? r.top() : r.bottom()));
                text(QStringLiteral("mark"), markText(b), r, Qt::AlignHCenter, f_.normal);
            }
            if (c_.categories)
                text(QStringLiteral("category"), b.label, QRectF(x, free.bottom() - lh_, slot, lh_),
                     Qt::AlignHCenter, f_.normal);
        }
    }

    void horizontal(QRectF free) {
        if (!c_.labelAxis.isEmpty()) {
            text(QStringLiteral("caption"), c_.labelAxis,
                 QRectF(free.left(), free.top(), free.width(), lh_), Qt::AlignLeft, f_.normal);
            free.setTop(free.top() + lh_);
        }
        const double captionTop = free.bottom() - lh_;
        if (!c_.valueAxis.isEmpty()) free.setBottom(free.bottom() - lh_);
        double catW = 0;
        if (c_.categories) {
            for (const ChartPoint& b : bars_) catW = std::max(catW, tm_.width(b.label));
            catW = std::min(catW + 1, free.width() * 0.35);
        }
        const double mark = c_.marks == ChartSpec::Marks::None ? 0 : markWidth() + MarkGap + 1;
        QRectF plot(free.left() + catW + (lo_ < 0 ? mark : 0), free.top(), 0,
                    free.height() - TickLen - lh_);
        plot.setRight(free.right() - mark);
        const double sample = std::max(tm_.width(valueText(hi_)), tm_.width(valueText(lo_))) + 3;
        const std::vector<double> tv = ticks(plot.width(), sample);
        const double k = plot.width() / (hi_ - lo_);
        auto xOf = [&](double v) { return plot.left() + (v - lo_) * k; };
        if (!c_.valueAxis.isEmpty())
            text(QStringLiteral("caption"), c_.valueAxis,
                 QRectF(plot.left(), captionTop, plot.width(), lh_), Qt::AlignHCenter, f_.normal);
        if (c_.grid)
            for (double v : tv)
                if (std::abs(v) > step_ / 1e6)
                    box(QStringLiteral("grid"),
                        QRectF(xOf(v) - GridWidth / 2, plot.top(), GridWidth, plot.height()),
                        GridColor);

        line(QStringLiteral("axis"), plot.bottomLeft(), plot.bottomRight());
        line(QStringLiteral("axis"), QPointF(xOf(0), plot.top()), QPointF(xOf(0), plot.bottom()));
        for (double v : tv) {
            const double x = xOf(v);
            const QString t = tickText(v);
            const double w = tm_.width(t) + 1;
            line(QStringLiteral("tick"), QPointF(x, plot.bottom()),
                 QPointF(x, plot.bottom() + TickLen));
            text(QStringLiteral("tick"), t, QRectF(x - w / 2, plot.bottom() + TickLen, w, lh_),
                 Qt::AlignHCenter, f_.normal);
        }
        const double slot = plot.height() / bars_.size();
        for (size_t i = 0; i < bars_.size(); ++i) {
            const ChartPoint& b = bars_[i];
            const double v = b.value.toDouble();
            const double y = plot.top() + i * slot, cy = y + slot / 2;
            const double x0 = xOf(0), x1 = xOf(v);
            box(QStringLiteral("bar"),
                QRectF(std::min(x0, x1), y + slot * (1 - BarShare) / 2, std::abs(x1 - x0),
                       slot * BarShare),
                barColor(int(i)));
            if (c_.marks != ChartSpec::Marks::None) {
                // No leader line: beside a bar's end it reads as a minus sign.
                const QString t = markText(b);
                const double w = tm_.width(t) + 1;
                text(QStringLiteral("mark"), t,
                     QRectF(v < 0 ? x1 - MarkGap - w : x1 + MarkGap, cy - lh_ / 2, w, lh_),
                     v < 0 ? Qt::AlignRight : Qt::AlignLeft, f_.normal);
            }
            if (c_.categories)
                text(QStringLiteral("category"), b.label,
                     QRectF(free.left(), cy - lh_ / 2, catW - 1, lh_), Qt::AlignRight, f_.normal);
        }
    }

    const ReportObject& o_;
    const ChartSpec& c_;
    const std::vector<ChartPoint>& bars_;
    const ChartFonts& f_;
    const TextMeasure& tm_;
    const double lh_;
    db::Currency total_;
    double lo_ = 0, hi_ = 0, step_ = 0;
    std::vector<Item> out_;
};

}  // namespace

std::vector<ChartPoint> limitBars(std::vector<ChartPoint> points, int maxBars, const QString& rest,
                                  bool descending) {
    const bool limited = maxBars > 0 && int(points.size()) > maxBars;
    if (limited || descending)
        std::stable_sort(
            points.begin(), points.end(),
            [](const ChartPoint& a, const ChartPoint& b) { return a.value > b.value; });
    if (!limited) return points;
    ChartPoint others{rest, {}};
    for (size_t i = size_t(maxBars) - 1; i < points.size(); ++i) others.value += points[i].value;
    points.resize(size_t(maxBars) - 1);
    points.push_back(std::move(others));
    return points;
}

QRgb barColor(int i) {
    constexpr int n = int(std::size(Palette));
    if (i < n) return Palette[i];
    // Past the palette: hues a golden angle apart stay distinct for a long while.
    return QColor::fromHsv(int(std::fmod(i * 137.508, 360.0)), 190, 220).rgba();
}

QString percentText(db::Currency value, db::Currency total) {
    if (total.isZero()) return QStringLiteral("0 %");
    const db::Currency pct = db::Currency::div(value * 100, total, db::Rounding::HalfAwayFromZero)
                                 .rounded(2, db::Rounding::HalfAwayFromZero);
    QString t = formatFixed(pct.scaled(), db::Currency::Decimals, 2, false);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t + QStringLiteral(" %");
}

std::vector<Item> layoutChart(const ReportObject& o, const std::vector<ChartPoint>& bars,
                              const QRectF& area, const ChartFonts& fonts) {
    return ChartBuilder(o, bars, fonts).build(area);
}

}  // namespace report
