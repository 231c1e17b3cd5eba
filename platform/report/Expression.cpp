/*
 * Turns memo text into segments and keeps the running totals that some of them print. compileText
 * cuts the text at its brackets and hands each bracketed part to compileExpression, which picks a
 * segment kind and, for SUM or COUNT, appends an Aggregate to the caller's vector. Dataset and
 * field names are resolved at this stage, so a wrong name throws before a value is read. Later
 * reads go through the bound source, so add() has to run while the row to be counted is the
 * current one.
 */
#include "platform/report/Expression.h"

#include <QRegularExpression>

#include "platform/report/Report.h"

namespace report {

// An unbound reference gives an empty value; the test also keeps a null source from being
// dereferenced.
db::Value FieldRef::value() const {
    return source && field >= 0 ? source->value(field) : db::Value();
}

QString FieldRef::displayText() const {
    return source && field >= 0 ? source->displayText(field) : QString();
}

// Takes in the current row. The field's text is trimmed before the comparison, so a blank-padded
// "X  " still matches 'X'.
void Aggregate::add() {
    if (hasCondition) {
        bool match = condField.value().toString().trimmed() == condText;
        // With "=" condNegated is false and a row that differs is skipped; with "<>" it is true
        // and a row that matches is skipped.
        if (match == condNegated) return;
    }
    // Counted after the condition, so COUNT sees the accepted rows; it stops here because its
    // value field is unbound.
    ++rows;
    if (count) return;
    db::Value v = value.value();
    // Both sums run from the first row: if a Double turns up at row 10, dsum already holds the
    // nine before it.
    if (v.type() == db::Value::Type::Double) inexact = true;
    sum += v.toCurrency();
    dsum += v.toDouble();
}

db::Value Aggregate::result() const {
    if (count) return db::Value(rows);
    if (inexact) return db::Value(dsum);
    return db::Value(sum);
}

namespace {

// Being noreturn, it lets callers use the checked value straight after the test.
[[noreturn]] void bad(const Report& r, const QString& object, const QString& what) {
    throw LayoutError(QStringLiteral("Relatório %1, objeto %2: %3").arg(r.name(), object, what));
}

// Splits at commas outside quotes and keeps the quotes, which isFieldRef and readCondition look
// for: ds."A,B", Band gives two arguments, not three.
QStringList splitArgs(const QString& s) {
    QStringList out;
    QString cur;
    bool quote = false, dquote = false;
    for (QChar c : s) {
        if (c == QLatin1Char('\'') && !dquote) quote = !quote;
        if (c == QLatin1Char('"') && !quote) dquote = !dquote;
        if (c == QLatin1Char(',') && !quote && !dquote) {
            out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Blank input gives an empty list, but a trailing comma still yields a last, empty argument.
    if (!cur.trimmed().isEmpty() || !out.isEmpty()) out << cur.trimmed();
    return out;
}

// Tests the shape alone; whether the dataset and field exist is settled in resolveField.
bool isFieldRef(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^<?\\s*[\\w]+\\.\"[^\"]+\"\\s*>?$"));
    return re.match(s).hasMatch();
}

// For ds."G" <> 'X' the three captures are the field, the operator and X, which sets condNegated.
// The literal cannot hold a single quote.
void readCondition(Aggregate& a, const QString& c, const Report& r, const QString& obj) {
    static const QRegularExpression re(QStringLiteral("^(.+?)\\s*(=|<>)\\s*'([^']*)'$"));
    auto m = re.match(c);
    if (!m.hasMatch() || !isFieldRef(m.captured(1)))
        bad(r, obj, QStringLiteral("condição inválida: %1").arg(c));
    a.hasCondition = true;
    a.condField = resolveField(m.captured(1), r, obj);
    a.condNegated = m.captured(2) == QLatin1String("<>");
    a.condText = m.captured(3);
}

Segment compileExpression(const QString& expr, const Report& r, const QString& obj,
                          std::vector<Aggregate>& aggregates) {
    Segment s;
    const QString e = expr.trimmed();
    // Keywords and function names match in either case; names are taken from e, which keeps its
    // case.
    const QString up = e.toUpper();
    if (up == QLatin1String("PAGE#"))
        s.kind = Segment::Page;
    else if (up == QLatin1String("TOTALPAGES#"))
        s.kind = Segment::TotalPages;
    else if (up == QLatin1String("DATE"))
        s.kind = Segment::Date;
    else if (up == QLatin1String("TIME"))
        s.kind = Segment::Time;
    else if (up == QLatin1String("LINE#"))
        s.kind = Segment::Line;
    else if (isFieldRef(e)) {
        s.kind = Segment::Field;
        s.field = resolveField(e, r, obj);
    } else if ((up.startsWith(QLatin1String("SUM(")) || up.startsWith(QLatin1String("COUNT("))) &&
               e.endsWith(QLatin1Char(')'))) {
        Aggregate a;
        a.count = up.startsWith(QLatin1String("COUNT("));
        QStringList args = splitArgs(e.mid(e.indexOf(QLatin1Char('(')) + 1).chopped(1));
        int i = 0;
        // COUNT has no value field, so i stays 0 and its first argument is already the band or the
        // condition.
        if (!a.count) {
            if (args.isEmpty() || !isFieldRef(args[0]))
                bad(r, obj, QStringLiteral("SUM sem campo: [%1]").arg(e));
            a.value = resolveField(args[i++], r, obj);
        }
        // A condition carries a single-quoted literal, so an argument without an apostrophe is
        // taken as the band. SUM(ds."F", ds."G" = 'X') thus leaves the band empty.
        if (i < args.size() && !args[i].contains(QLatin1Char('\''))) a.band = args[i++];
        if (i < args.size()) readCondition(a, args[i++], r, obj);
        if (i < args.size()) bad(r, obj, QStringLiteral("argumentos demais: [%1]").arg(e));
        if (!a.band.isEmpty() && !r.findBand(a.band))
            bad(r, obj, QStringLiteral("a banda %1 não existe").arg(a.band));
        s.kind = Segment::Agg;
        // The index is read before the push, so it is that of the new entry, and it stays valid
        // when the vector reallocates.
        s.aggregate = int(aggregates.size());
        aggregates.push_back(a);
    } else {
        bad(r, obj, QStringLiteral("expressão desconhecida: [%1]").arg(e));
    }
    return s;
}

// The "|" that starts a value's own format, outside quotes; -1 when there is none.
int formatBar(const QString& e) {
    // In ds."A|B"|%2.2n the first bar is inside quotes, so the result is 8, the second one.
    bool quote = false, dquote = false;
    for (int i = 0; i < e.size(); ++i) {
        const QChar c = e[i];
        if (c == QLatin1Char('\'') && !dquote) quote = !quote;
        if (c == QLatin1Char('"') && !quote) dquote = !dquote;
        if (c == QLatin1Char('|') && !quote && !dquote) return i;
    }
    return -1;
}

}  // namespace

// Expects the shape isFieldRef accepts, as it cuts by position: <ds."F"> loses its angle brackets,
// then splits at the first dot into ds and F. The result holds a bare pointer, so the source must
// outlive it.
FieldRef resolveField(const QString& ref, const Report& r, const QString& obj) {
    QString t = ref.trimmed();
    if (t.startsWith(QLatin1Char('<'))) t = t.mid(1).chopped(1).trimmed();
    int dot = t.indexOf(QLatin1Char('.'));
    QString ds = t.left(dot);
    QString field = t.mid(dot + 1);
    field = field.mid(1).chopped(1);  // the quotes
    FieldRef f;
    f.source = r.source(ds);
    if (!f.source) bad(r, obj, QStringLiteral("o dataset %1 não está ligado").arg(ds));
    f.field = f.source->fieldIndex(field);
    if (f.field < 0)
        bad(r, obj, QStringLiteral("o campo %1 não existe no dataset %2").arg(field, ds));
    return f;
}

std::vector<Segment> compileText(const QString& text, const Report& r, const QString& obj,
                                 std::vector<Aggregate>& aggregates) {
    std::vector<Segment> out;
    int pos = 0;
    while (pos < text.size()) {
        int open = text.indexOf(QLatin1Char('['), pos);
        int close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
        // A bracket that is never closed is no error: the rest of the text, bracket included,
        // becomes a literal.
        if (open < 0 || close < 0) {
            out.push_back(Segment::literal(text.mid(pos)));
            break;
        }
        if (open > pos) out.push_back(Segment::literal(text.mid(pos, open - pos)));
        QString inner = text.mid(open + 1, close - open - 1);
        QString format;
        // The format is cut off first, since compileExpression would not recognise an expression
        // with the bar still in it.
        if (int bar = formatBar(inner); bar >= 0) {
            format = inner.mid(bar + 1).trimmed();
            inner.truncate(bar);
        }
        out.push_back(compileExpression(inner, r, obj, aggregates));
        out.back().format = format;
        pos = close + 1;
    }
    return out;
}

}  // namespace report
