// Indexes, filter, aggregates and where a posted row lands in the view.
#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/db/DataSet.h"

namespace db {

namespace {

// Latin-1 letters folded to their upper-case base letter, so "Ágata", "agata" and "AGATA" sort
// together the way a Portuguese reader expects. Upper case, because most stored text already is.
constexpr std::array<char16_t, 256> makeFold() {
    // Starts as the identity, so characters without an entry below fold to themselves.
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = char16_t(i);
    for (int i = 'a'; i <= 'z'; ++i) t[i] = char16_t(i - 32);
    const char* from =
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD2\xD3\xD4"
        "\xD5\xD6\xD9\xDA\xDB\xDC\xDD\xE0\xE1\xE2\xE3\xE4\xE5\xE7\xE8\xE9\xEA\xEB"
        "\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4\xF5\xF6\xF9\xFA\xFB\xFC\xFD\xFF";
    const char* to = "AAAAAACEEEEIIIINOOOOOUUUUYAAAAAACEEEEIIIINOOOOOUUUUYY";
    // The two strings pair up by position and must stay the same length. The cast matters because
    // char may be signed, which would make these indexes negative.
    for (int i = 0; from[i]; ++i) t[static_cast<unsigned char>(from[i])] = char16_t(to[i]);
    return t;
}
constexpr auto kFold = makeFold();

// Characters beyond Latin-1 have no table entry and are compared as they are.
inline char16_t fold(char16_t c) {
    return c < 256 ? kFold[c] : c;
}

// Equal but for case and accents means equal, so such rows keep their query order.
int compareText(const QString& a, const QString& b) {
    // Both strings are walked as UTF-16 units, and equal units skip the table. When one text
    // begins with the other, the shorter comes first: "Ana" before "Anabela".
    const char16_t* p = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* q = reinterpret_cast<const char16_t*>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == q[i]) continue;
        char16_t x = fold(p[i]), y = fold(q[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The folded text once per row; shares the stored string when folding changes nothing.
QString foldedKey(const QString& s) {
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    qsizetype i = 0;
    while (i < s.size() && fold(p[i]) == p[i]) ++i;
    // Returning s itself copies no characters. Otherwise data() below detaches the copy, so the
    // stored cell is never altered, and folding resumes at the first character that differs.
    if (i == s.size()) return s;
    QString out = s;
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (; i < out.size(); ++i) o[i] = fold(o[i]);
    return out;
}

// Uses only "<", so a type needs no other operator to be sorted.
template <class T>
int cmp(const T& x, const T& y) {
    return x < y ? -1 : y < x ? 1 : 0;
}

// Null sorts before any value and two nulls are equal: for a null a and a non-null b the result is
// 0 - 1 = -1. Values of the same common type are compared directly; mixed and other types go to
// Value::compare().
int compareCells(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
    if (a.type() == b.type()) {
        switch (a.type()) {
            case Value::Type::Int: return cmp(*a.get<qint64>(), *b.get<qint64>());
            case Value::Type::Currency: return cmp(*a.get<Currency>(), *b.get<Currency>());
            case Value::Type::Double: return cmp(*a.get<double>(), *b.get<double>());
            case Value::Type::Text: return compareText(*a.get<QString>(), *b.get<QString>());
            default: break;
        }
    }
    return Value::compare(a, b);
}

}  // namespace

// Compares two physical rows by the columns of the active index. Ties go to rows marked
// MemoryFirst and then to the lower row number, so two different rows never compare equal. The
// descending flag turns only the column comparison, not the ties. With no sort columns the ties
// alone give the query order.
bool DataSet::lessThan(int a, int b) const {
    const Value* x = rowCells(a);
    const Value* y = rowCells(b);
    for (int c : sortCols_) {
        int r = compareCells(x[c], y[c]);
        if (r != 0) return sortDesc_ ? r > 0 : r < 0;
    }
    const bool firstA = rowState_[a] == MemoryFirst, firstB = rowState_[b] == MemoryFirst;
    if (firstA != firstB) return firstA;
    return a < b;
}

// Takes the cells rather than a row number. Without a filter, or with filtering off, every row
// passes.
bool DataSet::passes(const Value* cells) const {
    return !filtered_ || !filter_ || filter_(RowRef(this, cells));
}

// Rebuilds view_, the list of physical row numbers in display order, from the row states, the
// filter and the active index. It leaves pos_ alone, so a caller must set it again, since the old
// position may now name another row or none.
void DataSet::rebuildView() {
    sortCols_.clear();
    sortDesc_ = false;
    if (index_ != DefaultOrder) {
        auto it = std::find_if(indexes_.begin(), indexes_.end(),
                               [&](const IndexDef& d) { return d.name == index_; });
        bool ok = it != indexes_.end();
        if (ok) {
            for (const QString& f : it->fields) {
                int c = indexOf(f);
                // The -1 pushed here is never used as a column, because a failed lookup clears the
                // whole list below.
                if (c < 0) ok = false;
                sortCols_.push_back(c);
            }
            sortDesc_ = it->descending;
        }
        // An index over a field the new query no longer has falls back to the query order.
        if (!ok) {
            index_ = DefaultOrder;
            sortCols_.clear();
            sortDesc_ = false;
        }
    }
    view_.clear();
    view_.reserve(rowState_.size());
    for (int r = 0; r < int(rowState_.size()); ++r) {
        if (live(r) && passes(rowCells(r))) view_.push_back(r);
    }
    if (sortCols_.empty()) {
        // The query's order, rows placed first ahead of it.
        std::stable_partition(view_.begin(), view_.end(),
                              [this](int r) { return rowState_[r] == MemoryFirst; });
    } else if (sortedByDatabase()) {
        // Already in the index's order; rows still to come append after them.
    } else if (sortCols_.size() == 1 && fields_[sortCols_[0]]->type == Value::Type::Text) {
        sortByTextKey(sortCols_[0]);
    } else if (!sortCols_.empty()) {
        std::sort(view_.begin(), view_.end(), [this](int a, int b) { return lessThan(a, b); });
    }
}

// The common case of a text column: fold each row once, then compare plain UTF-16, which is
// several times faster than folding inside every comparison. Same order as lessThan().
void DataSet::sortByTextKey(int column) {
    // Null is kept beside the text because a null cell and an empty one can have the same key
    // text, yet null must sort first.
    struct Key {
        QString text;
        bool isNull;
    };
    // Sized by physical rows, not by the view, so that the row numbers being sorted can index it
    // directly. Only rows in the view get a key.
    std::vector<Key> keys(rowState_.size());
    for (int r : view_) {
        const Value& v = rowCells(r)[column];
        const QString* s = v.get<QString>();
        keys[r] = {s ? foldedKey(*s) : foldedKey(v.toString()), v.isNull()};
    }
    const bool desc = sortDesc_;
    std::sort(view_.begin(), view_.end(), [&](int a, int b) {
        const Key& x = keys[a];
        const Key& y = keys[b];
        int c = x.isNull || y.isNull ? int(!x.isNull) - int(!y.isNull)
                                     : QtPrivate::compareStrings(x.text, y.text, Qt::CaseSensitive);
        if (c != 0) return desc ? c > 0 : c < 0;
        return a < b;
    });
}

// Binary search for the place of a physical row. view_ must be in lessThan() order and must not
// contain the row itself, whose new values could break that order.
int DataSet::viewInsertPos(int phys) const {
    auto it = std::lower_bound(view_.begin(), view_.end(), phys,
                               [this](int a, int b) { return lessThan(a, b); });
    return int(it - view_.begin());
}

// Where the record that was current stands after a rebuild; the first row when it went away.
static int positionOf(const std::vector<int>& view, int phys) {
    // A phys of -1, passed when the view was empty, matches no row and so gives 0 as well.
    auto it = std::find(view.begin(), view.end(), phys);
    return it == view.end() ? 0 : int(it - view.begin());
}

// Sorting again is needed only when the index in use was redefined; a new name cannot be the
// active one yet.
void DataSet::addIndex(const QString& name, const QStringList& fields, bool descending) {
    if (defineIndex(name, fields, descending) && index_ == name) setIndex(name);
}

// Replaces an index of the same name or adds a new one, and returns true when it replaced one. It
// does not touch the view, so redefining the active index calls for setIndex() afterwards.
bool DataSet::defineIndex(const QString& name, const QStringList& fields, bool descending) {
    IndexDef d{name, fields, descending};
    for (auto& i : indexes_) {
        if (i.name == name) {
            i = d;
            return true;
        }
    }
    indexes_.push_back(d);
    return false;
}

// The definition is erased before setIndex() runs, and the set returns to the default order if it
// was sorted by this index.
void DataSet::deleteIndex(const QString& name) {
    indexes_.erase(std::remove_if(indexes_.begin(), indexes_.end(),
                                  [&](const IndexDef& d) { return d.name == name; }),
                   indexes_.end());
    if (index_ == name) setIndex(DefaultOrder);
}

// The default order counts as an index although it has no entry in indexes_, so setIndex() accepts
// it at any time.
bool DataSet::hasIndex(const QString& name) const {
    return name == DefaultOrder || std::any_of(indexes_.begin(), indexes_.end(),
                                               [&](const IndexDef& d) { return d.name == name; });
}

bool DataSet::indexDescending(const QString& name) const {
    for (const auto& d : indexes_)
        if (d.name == name) return d.descending;
    return false;
}

QStringList DataSet::indexFields(const QString& name) const {
    for (const auto& d : indexes_)
        if (d.name == name) return d.fields;
    return {};
}

QStringList DataSet::indexNames() const {
    QStringList l{DefaultOrder};
    for (const auto& d : indexes_) l << d.name;
    return l;
}

// The name alone is not enough: after sortBy() turns the direction of the same index, the
// definition no longer equals the one the database sorted by, and the rows must be sorted again.
bool DataSet::sortedByDatabase() const {
    if (!dbOrder_ || dbOrder_->name != index_) return false;
    auto it = std::find_if(indexes_.begin(), indexes_.end(),
                           [&](const IndexDef& d) { return d.name == index_; });
    return it != indexes_.end() && *it == *dbOrder_;
}

// Makes the named index active and keeps the current record current where the rows are sorted
// here. An unknown name throws before anything changes. On an inactive set only the name is
// stored.
void DataSet::setIndex(const QString& name) {
    if (!hasIndex(name)) throw std::out_of_range("Índice não encontrado: " + name.toStdString());
    if (state_ != State::Browse && isActive()) post();
    // Rows the database already gave in this order stay where they are, posted ones included.
    if (name == index_ && isActive() && sortedByDatabase()) return;
    // Must be set before the test below, because sortedByDatabase() compares against index_.
    index_ = name;
    if (!isActive()) return;
    // With the cursor still open, sorting only the rows read so far would misplace the later ones.
    // Going back to the default order needs no new read when the database was not asked for
    // another order, as rows already arrive that way.
    if (cursor_ && !sortedByDatabase() && !(name == DefaultOrder && !dbOrder_)) {
        // Rows still to come: the database sorts them, or they are all read and sorted here.
        if (canRequery() && !orderedCommand().isEmpty()) {
            runCommand();
            return;
        }
        fetchAll();
    }
    // Keeps the physical row, since pos_ is only a place in the old view and means nothing once
    // that is rebuilt.
    const int phys = view_.empty() ? -1 : view_[pos_];
    resetAround([&] {
        rebuildView();
        pos_ = positionOf(view_, phys);
    });
}

// The index is named after the field as the field list spells it, so sorting again by that field,
// perhaps in the other direction, redefines one index instead of adding more.
void DataSet::sortBy(const QString& field, bool descending) {
    if (indexOf(field) < 0) throw std::out_of_range("Campo não encontrado: " + field.toStdString());
    const QString name = fields_[indexOf(field)]->name;
    defineIndex(name, {name}, descending);
    setIndex(name);
}

// While filtering is off the predicate is only stored; while it is on, the view is rebuilt at
// once.
void DataSet::setFilter(Predicate p) {
    filter_ = std::move(p);
    if (filtered_) setFiltered(true);
}

void DataSet::setFiltered(bool on) {
    filtered_ = on;
    if (!isActive()) return;
    // The open edit is posted first, so the filter judges the values the user typed.
    if (state_ != State::Browse) post();
    const int phys = view_.empty() ? -1 : view_[pos_];
    resetAround([&] {
        rebuildView();
        pos_ = positionOf(view_, phys);
        // Aggregates cover the rows in the view, so they can be computed only after rebuildView().
        // When the current row is filtered out, the position goes to the first row.
        recomputeAggregates();
        eof_ = bof_ = view_.empty();
    });
}

// Names are stored in upper case and aggregate() folds its argument likewise, so lookup ignores
// case. If a name is added twice, the first one answers.
void DataSet::addAggregate(const QString& name, RowFunction term) {
    aggregates_.push_back({name.toUpper(), std::move(term), {}, 0});
    if (isActive()) recomputeAggregates();
}

void DataSet::addSum(const QString& name, const QString& field) {
    // The field name is captured by value because the function is kept long after this call
    // returns.
    addAggregate(name, [field](const RowRef& r) { return r[field]; });
}

Value DataSet::aggregate(const QString& name) const {
    // Rows still to come would be missing from the total, so they are all read first, even though
    // the method is const.
    if (cursor_) const_cast<DataSet*>(this)->fetchAll();
    const QString n = name.toUpper();
    for (const auto& a : aggregates_) {
        // With no non-null term the result is null rather than zero, as with SUM in SQL.
        if (a.name == n) return a.count > 0 ? Value(a.sum) : Value();
    }
    throw std::out_of_range("Agregado não encontrado: " + name.toStdString());
}

void DataSet::recomputeAggregates() {
    for (auto& a : aggregates_) {
        a.sum = Currency();
        a.count = 0;
    }
    if (aggregates_.empty()) return;
    for (int r : view_) addToAggregates(rowCells(r), 1);
}

// Adds a row with sign 1 and takes it out with -1. Taking out needs the same cell values that were
// added, or the sum drifts. Nulls change neither figure: terms 10, null and 5 give sum 15 and
// count 2, and taking out the 10 leaves 5 and 1.
void DataSet::addToAggregates(const Value* cells, int sign) {
    for (auto& a : aggregates_) {
        Value v = a.term(RowRef(this, cells));
        if (v.isNull()) continue;
        a.sum += sign > 0 ? v.toCurrency() : -v.toCurrency();
        a.count += sign;
    }
}

// A posted row takes its place by the active index and the filter, announced as the least
// change a grid must show: changed in place, moved, inserted or removed.
void DataSet::placeAfterPost(int phys, bool wasInView, int oldRow) {
    // oldRow is the row's place in the view before the post and is read only when wasInView is
    // true. Only the new values are added to the aggregates here, so a row that was in view must
    // have had its earlier values taken out before this call.
    const bool nowIn = passes(rowCells(phys));
    {
        BusyScope busy(busy_);
        if (nowIn) addToAggregates(rowCells(phys), 1);
        if (wasInView) {
            // The row is lifted out so the search runs over rows that are in order, then put back
            // at once, because listeners to the signals below must still find the old arrangement.
            view_.erase(view_.begin() + oldRow);
            int p = viewInsertPos(phys);
            view_.insert(view_.begin() + oldRow, phys);
            if (nowIn && p == oldRow) {
                pos_ = oldRow;
                emitIf(&DataSet::rowChanged, oldRow);
            } else if (nowIn) {
                // The target is given in numbering from before the move, as Qt's beginMoveRows()
                // expects. Moving row 0 of A B C D to end as B C A D has p = 2, but is announced
                // as 3, the place in front of D.
                if (!quiet()) Q_EMIT aboutToMove(oldRow, p > oldRow ? p + 1 : p);
                view_.erase(view_.begin() + oldRow);
                view_.insert(view_.begin() + p, phys);
                pos_ = p;
                if (!quiet()) Q_EMIT moved();
            } else {
                emitIf(&DataSet::aboutToRemove, oldRow);
                view_.erase(view_.begin() + oldRow);
                emitIf(&DataSet::removed, oldRow);
                // The next row slides into the gap. If the last one left, the position steps back:
                // removing row 4 of five gives min(4, 3) = 3. An empty view gives 0.
                pos_ = std::min(oldRow, std::max(0, int(view_.size()) - 1));
            }
        } else if (nowIn) {
            // A row that was not in the view and does not pass the filter reaches no branch, so
            // the view and the position stay as they are.
            int p = viewInsertPos(phys);
            emitIf(&DataSet::aboutToInsert, p);
            view_.insert(view_.begin() + p, phys);
            emitIf(&DataSet::inserted, p);
            pos_ = p;
        }
    }
    // The inner block has ended, so BusyScope is released before the current record is announced.
    eof_ = bof_ = view_.empty();
    announceCurrent();
}

}  // namespace db
