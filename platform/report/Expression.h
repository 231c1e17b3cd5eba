#pragma once
#include <QString>
#include <vector>

#include "platform/db/Currency.h"
#include "platform/db/Value.h"

namespace report {

class Report;
class RowSource;

// A field of a bound dataset, resolved once per preparation.
struct FieldRef {
    RowSource* source = nullptr;
    int field = -1;
    db::Value value() const;
    QString displayText() const;
};

// SUM(ds."F"[, Band][, ds."G" = 'X']) and COUNT(Band[, condition]): running over the rows of a
// data band, restarted by the band the memo sits in (group footer: each group; page footer:
// each page).
struct Aggregate {
    bool count = false;
    FieldRef value;
    QString band;  // data band whose rows it takes; empty: the memo's own section
    FieldRef condField;
    QString condText;
    bool condNegated = false;
    bool hasCondition = false;

    // Running total: exact while the values are exact, double once one is not.
    db::Currency sum;
    double dsum = 0;
    bool inexact = false;
    qint64 rows = 0;

    void reset() { sum = {}, dsum = 0, inexact = false, rows = 0; }
    void add();
    db::Value result() const;
};

struct Segment {
    enum Kind { Literal, Field, Page, TotalPages, Date, Time, Line, Agg };
    Kind kind = Literal;
    QString text;
    FieldRef field;
    int aggregate = -1;  // index into the engine's aggregates
    QString format;      // [expression|format]: this value's own format, over the memo's

    static Segment literal(const QString& t) {
        Segment s;
        s.text = t;
        return s;
    }
};

// Splits a memo text into literals and [expressions] (each may end in "|format");
// aggregates are appended to `aggregates`.
// Throws LayoutError for an expression it cannot read or a dataset or field that is not there.
std::vector<Segment> compileText(const QString& text, const Report& report,
                                 const QString& objectName, std::vector<Aggregate>& aggregates);
FieldRef resolveField(const QString& ref, const Report& report, const QString& objectName);

}  // namespace report
