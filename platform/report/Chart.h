#pragma once
#include <QRectF>
#include <QString>
#include <vector>

#include "platform/db/Currency.h"
#include "platform/report/Layout.h"
#include "platform/report/Prepared.h"

// Bar charts, laid out into boxes, lines and text like any other object.
namespace report {

struct ChartPoint {
    QString label;
    db::Currency value;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// The bars of a chart from its points in dataset order. With more points than `maxBars` (when
// above 0) the points are sorted by value, largest first, equal values keeping their order; the
// first maxBars - 1 stay and one last bar captioned `rest` sums the others. Otherwise every
// point is a bar: largest first when `descending`, else as they came.
std::vector<ChartPoint> limitBars(std::vector<ChartPoint> points, int maxBars, const QString& rest,
                                  bool descending);

// Bar i's colour: each bar of a chart its own.
QRgb barColor(int i);

// A mark's text as a percentage of `total`: "12,35 %", "50 %".
QString percentText(db::Currency value, db::Currency total);

struct ChartFonts {
    quint16 normal = 0, title = 0;
    FontSpec normalSpec, titleSpec;
};

// Lays the bars out in `area` (band coordinates): title lines at the top, the legend at the
// bottom, the value axis with ticks in the object's format, one box per bar, the marks over the
// bars. Items are named after the object plus ":title", ":caption", ":tick", ":axis", ":bar",
// ":mark", ":category" or ":legend".
std::vector<Item> layoutChart(const ReportObject& o, const std::vector<ChartPoint>& bars,
                              const QRectF& area, const ChartFonts& fonts);

}  // namespace report
