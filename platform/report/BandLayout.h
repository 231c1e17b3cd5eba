#pragma once
#include <QDateTime>
#include <vector>

#include "platform/report/Expression.h"
#include "platform/report/Layout.h"
#include "platform/report/Prepared.h"

// Inside the engine: one band laid out for the current rows.
namespace report::detail {

// Stands for [TOTALPAGES#] until the page count is known.
inline constexpr char16_t TotalPagesMark = 0xE000;

struct CompiledObject {
    const ReportObject* object = nullptr;
    std::vector<Segment> segments;
    quint16 font = 0;
    FieldRef picture;
    bool hasPicture = false;
    quint16 titleFont = 0;  // charts
    FieldRef chartLabel, chartValue;
};

struct EvalContext {
    int page = 1;
    int line = 1;
    QDateTime now;
    const std::vector<Aggregate>* aggregates = nullptr;
};

struct LaidBand {
    double height = 0;
    std::vector<Item> items;  // y from the band's top, x from the left margin
    std::vector<StreamCell> cells;
    bool hasTotalPages = false;
};

// A chart's fonts and fields, resolved once per preparation; both fields from one dataset.
void compileChart(CompiledObject& co, const Report& report, PreparedReport& out);

QString evaluate(const std::vector<Segment>& segs, const QString& format, const EvalContext& ctx);

LaidBand layoutBand(const Band& band, const std::vector<CompiledObject>& objects,
                    const EvalContext& ctx, const PageSetup& page,
                    std::vector<FontSpec>& fonts);  // grows with the sizes shrunk memos need

// The largest cut at or above `limit` that splits no item (0 when the first item starts there).
double findCut(const LaidBand& band, double limit);

}  // namespace report::detail
