// Opening, closing and the change log kept in memory.
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <stdexcept>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace db {

// Runs the dataset's SQL command and keeps the rows in memory: cells in chunks_, one RowState a
// row in rowState_, and in view_ the numbers of the rows shown. Both forms of open end in load(),
// which matches the query's columns to fields_ and reads through readRows(). With packetRows_
// above zero only a first packet is read and the running query stays in cursor_, from which
// fetchMore() and fetchAll() go on. rowState_ and originals_ are also the change log:
// mergeChangeLog() accepts it, cancelUpdates() undoes it, and refresh() will not run over it.
void DataSet::open() {
    if (beforeOpen_) beforeOpen_(*this);
    if (nextOrder_) {
        // Taken and cleared in one step, so the order serves a single open, even when no field has
        // that name.
        const IndexDef d = *std::exchange(nextOrder_, std::nullopt);
        const int c = indexOf(d.name);
        if (c >= 0) {
            // The index bears the field's own name, which is how orderedCommand() finds it again
            // through index_.
            defineIndex(fields_[c]->name, {fields_[c]->name}, d.descending);
            index_ = fields_[c]->name;
        }
    }
    runCommand();
}

void DataSet::setNextOpenOrder(const QString& field, bool descending) {
    nextOrder_.reset();
    if (!field.isEmpty()) nextOrder_ = IndexDef{field, {field}, descending};
}

// Loads from a query the caller already ran. An order left by setNextOpenOrder() is not used up
// here: it waits for the open() that runs the command.
void DataSet::open(Query& running) {
    if (beforeOpen_) beforeOpen_(*this);
    dbOrder_.reset();
    load(running);
}

void DataSet::runCommand() {
    if (sql_.isEmpty()) throw std::logic_error("Conjunto de dados sem comando SQL.");
    // Only a reading in packets asks the database for the order: part of the rows cannot be sorted
    // here, a whole list can.
    QString ordered = packetRows_ > 0 ? orderedCommand() : QString();
    auto run = [&](const QString& sql) {
        auto q = std::make_unique<Query>(sql);
        for (const auto& [name, v] : params_) q->bind(name, v);
        q->setReading(packetRows_ > 0);
        q->exec();
        return q;
    };
    std::unique_ptr<Query> q;
    if (!ordered.isEmpty()) {
        // A name the engine cannot order by (an expression, one of two joined columns of the
        // same name): the rows are read in the query's order and sorted here.
        try {
            q = run(ordered);
        } catch (const Error&) {
            // Expected for such a name: sorted here instead.
            ordered.clear();
        }
    }
    // Also the second try after a refused ORDER BY; an error that had another reason comes up
    // again here and reaches the caller.
    if (!q) q = run(sql_);
    // A command still in `ordered` means orderedCommand() found index_ among the indexes, so
    // find_if cannot give end() here.
    const std::optional<IndexDef> order =
        ordered.isEmpty() ? std::nullopt
                          : std::optional<IndexDef>(
                                *std::find_if(indexes_.begin(), indexes_.end(),
                                              [&](const IndexDef& d) { return d.name == index_; }));
    dbOrder_ = order;
    load(*q, packetRows_);
    if (dbOrder_ && rowState_.size() < size_t(packetRows_)) {
        // Every row came in the first packet: sorted here, as a list read whole always is.
        dbOrder_.reset();
        resetAround([&] {
            rebuildView();
            pos_ = 0;
        });
    }
    // A full packet does not prove there is more: with packets of 100 and exactly 100 rows the
    // cursor is kept, and the next fetch finds nothing and drops it.
    if (packetRows_ > 0 && rowState_.size() == size_t(packetRows_)) {
        // Handed over only after load(), whose clearRows() drops whatever cursor_ holds.
        cursor_ = std::move(q);
        // An order the rows did not come in needs them all.
        if (index_ != DefaultOrder && !dbOrder_) fetchAll();
        // A filter that kept none of the first packet: the view starts with the first row in.
        if (view_.empty()) fetchMore();
    }
}

// Gives the command with the current index as its ORDER BY, or an empty string when the rows must
// be sorted here. For a descending index on the text field NOME, "SELECT * FROM T;" becomes
// "SELECT * FROM T ORDER BY NOME COLLATE WIN_PTBR DESC".
QString DataSet::orderedCommand() const {
    if (index_ == DefaultOrder) return {};
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    // The text is searched, not parsed: an ORDER BY inside a subselect counts too, and the order
    // is then left to memory.
    if (sql_.contains(orderBy)) return {};
    auto it = std::find_if(indexes_.begin(), indexes_.end(),
                           [&](const IndexDef& d) { return d.name == index_; });
    if (it == indexes_.end() || it->fields.isEmpty()) return {};
    QStringList terms;
    for (const QString& f : it->fields) {
        const int c = indexOf(f);
        if (c < 0) return {};
        const FieldDef& d = *fields_[c];
        if (d.kind != FieldDef::Kind::Data || d.type == Value::Type::Blob ||
            !plain.match(d.name).hasMatch())
            return {};
        // Texts in the order of the sort here: case and accents aside (the database's text
        // is WIN1252).
        terms << d.name +
                     (d.type == Value::Type::Text ? QStringLiteral(" COLLATE WIN_PTBR")
                                                  : QString()) +
                     (it->descending ? QStringLiteral(" DESC") : QString());
    }
    // A semicolon left at the end would close the statement before the ORDER BY added to it.
    QString base = sql_.trimmed();
    while (base.endsWith(QLatin1Char(';'))) base.chop(1);
    return base + QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// Dead rows do not stand in the way: they hold no change still to be written.
bool DataSet::canRequery() const {
    if (state_ != State::Browse) return false;
    for (RowState s : rowState_)
        if (s != Unchanged && s != Dead) return false;
    return true;
}

// Appends up to `limit` rows, or all the rest when it is zero or less. False means the query ran
// out; true only that the limit was reached, which says nothing about a further row.
bool DataSet::readRows(Query& q, int limit) {
    const int n = q.columnCount();
    const int width = stride();
    // A chunk holds whole rows: cells go in `width` at a time, so its size meets chunkCells
    // exactly and no row is split over two chunks.
    const size_t chunkCells = size_t(kChunkRows) * width;
    const bool anyCalc = std::any_of(calc_.begin(), calc_.end(), [](auto& f) { return bool(f); });
    const size_t from = rowState_.size();
    std::vector<Value>* ch = chunks_.empty() ? nullptr : &chunks_.back();
    size_t rows = 0;
    bool more = true;
    while (limit <= 0 || rows < size_t(limit)) {
        if (!q.next()) {
            more = false;
            break;
        }
        if (!ch || ch->size() == chunkCells) ch = &addChunk();
        for (int i = 0; i < n; ++i) ch->push_back(q.value(i));
        // Fields past the query's columns get empty cells, so that each row is stride() cells
        // long.
        for (int i = n; i < width; ++i) ch->emplace_back();
        ++rows;
    }
    rowState_.resize(from + rows, Unchanged);
    // Calculated cells are filled before the running totals take the row and before fetchMore()
    // puts it to the filter, as both may read them.
    if (anyCalc) {
        for (size_t r = from; r < from + rows; ++r) computeCalculated(rowCells(int(r)));
    }
    if (running_)
        for (size_t r = from; r < from + rows; ++r) addToRunning(rowCells(int(r)));
    return more;
}

// Reads packets until at least one row passes the filter, and returns how many entered the view.
// If the filter keeps none of one packet and 3 of the next, both are read and the result is 3.
// Zero means no cursor, a busy or inactive dataset, or no further row that passes.
int DataSet::fetchMore() {
    if (!cursor_ || busy_ || state_ == State::Inactive) return 0;
    int entered = 0;
    while (cursor_ && entered == 0) {
        const int from = int(rowState_.size());
        bool more;
        try {
            more = readRows(*cursor_, packetRows_);
        } catch (...) {
            // A cursor that failed is not read again; the rows already in the view stay.
            cursor_.reset();
            throw;
        }
        if (!more) cursor_.reset();
        std::vector<int> in;
        for (int r = from; r < int(rowState_.size()); ++r)
            if (passes(rowCells(r))) in.push_back(r);
        // Rows the filter refuses stay in memory with their state; they are only missing from the
        // view.
        if (in.empty()) continue;
        const int first = int(view_.size());
        BusyScope busy(busy_);
        // Both ends are included: 3 rows joining a view of 100 are announced as 100 to 102, before
        // view_ grows.
        if (!quiet()) Q_EMIT aboutToFetch(first, first + int(in.size()) - 1);
        view_.insert(view_.end(), in.begin(), in.end());
        for (int r : in) addToAggregates(rowCells(r), 1);
        if (!quiet()) Q_EMIT fetchDone();
        entered = int(in.size());
        if (first == 0) eof_ = bof_ = false;
    }
    return entered;
}

void DataSet::fetchAll() {
    if (!cursor_) return;
    const bool sorted = index_ != DefaultOrder && !sortedByDatabase();
    if (!sorted) {
        while (cursor_) fetchMore();
        return;
    }
    // Rows that must be placed by an order of memory: read them all, then lay out the view.
    const int phys = view_.empty() ? -1 : view_[pos_];
    resetAround([&] {
        try {
            readRows(*cursor_, 0);
        } catch (...) {
            cursor_.reset();
            rebuildView();
            recomputeAggregates();
            throw;
        }
        cursor_.reset();
        rebuildView();
        recomputeAggregates();
        // The row number stays the same when the order changes, so it finds the current row's new
        // place; a row no longer in the view gives way to the first.
        auto it = std::find(view_.begin(), view_.end(), phys);
        pos_ = it == view_.end() ? 0 : int(it - view_.begin());
        eof_ = bof_ = view_.empty();
    });
}

void DataSet::refresh() {
    if (!isActive()) {
        open();
        return;
    }
    // The new reading replaces every row, and unsaved changes would go with them.
    if (changeCount() > 0)
        throw std::logic_error("Há alterações pendentes: grave ou cancele antes de atualizar.");
    QStringList keys;
    std::vector<Value> values;
    for (const auto& f : fields_) {
        if (f->key && !view_.empty()) {
            keys << f->name;
            // Read before the command runs, since load() discards the row these values come from.
            values.push_back(current(indexOf(f->name)));
        }
    }
    const int rec = recNo();
    disableControls();
    try {
        // Goes past open(), so neither beforeOpen_ nor a pending order acts on a refresh of an
        // active dataset.
        runCommand();
        if (keys.isEmpty() || !locate(keys, values)) setRecNo(rec);
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

void DataSet::clearRows() {
    cursor_.reset();
    running_.reset();
    // A re-open (a new filter, a refresh) writes into the pages the old rows used.
    for (auto& ch : chunks_) {
        ch.clear();
        spare_.push_back(std::move(ch));
    }
    chunks_.clear();
    rowState_.clear();
    originals_.clear();
    view_.clear();
    pos_ = 0;
    eof_ = bof_ = true;
}

// Query columns come first and calculated fields after them, because readRows() writes column i
// into cell i. Places left null are fields load() has already moved into queryFields; a data field
// the new query lacks is dropped. calc_ must keep the same positions as fields_, and byName_ is
// built anew because positions shift.
void DataSet::rebuildFields(std::vector<std::unique_ptr<FieldDef>> queryFields) {
    std::vector<RowFunction> calc(queryFields.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i] && fields_[i]->kind != FieldDef::Kind::Data) {
            queryFields.push_back(std::move(fields_[i]));
            calc.push_back(std::move(calc_[i]));
        }
    }
    fields_ = std::move(queryFields);
    calc_ = std::move(calc);
    byName_.clear();
    for (int i = 0; i < int(fields_.size()); ++i) byName_.insert(fields_[i]->name, i);
}

void DataSet::load(Query& q, int limit) {
    cancel();
    resetAround([&] {
        clearRows();
        state_ = State::Inactive;  // until every row is in
        std::vector<std::unique_ptr<FieldDef>> qf;
        QSet<QString> taken;
        for (const ColumnInfo& col : q.columns()) {
            QString name = col.name.toUpper();
            // Two columns of one name (a.codigo, b.codigo) become CODIGO and CODIGO_1.
            for (int n = 1; taken.contains(name); ++n)
                name = col.name.toUpper() + '_' + QString::number(n);
            taken.insert(name);
            std::unique_ptr<FieldDef> f;
            int c = indexOf(name);
            if (c >= 0 && fields_[c] && fields_[c]->kind == FieldDef::Kind::Data) {
                // The same object is used again, so pointers to it and settings such as `key`
                // outlive a new opening; only what the column describes is overwritten.
                f = std::move(fields_[c]);
            } else if (c >= 0 && fields_[c]) {
                throw std::logic_error("Campo calculado com o nome de uma coluna: " +
                                       name.toStdString());
            } else {
                f = std::make_unique<FieldDef>();
                f->name = name;
            }
            f->type = col.type;
            f->size = col.length;
            f->scale = col.scale;
            f->relation = col.relation.trimmed();
            f->origin = col.field.trimmed();
            qf.push_back(std::move(f));
        }
        rebuildFields(std::move(qf));
        // Comes after rebuildFields(), since the row width and the calculated functions depend on
        // the new fields.
        readRows(q, limit);
        state_ = State::Browse;
        rebuildView();
        recomputeAggregates();
        eof_ = view_.empty();
    });
}

// Opens with no rows and without running any command, on the fields already defined.
void DataSet::createDataSet() {
    if (beforeOpen_) beforeOpen_(*this);
    cancel();
    dbOrder_.reset();
    resetAround([&] {
        clearRows();
        state_ = State::Browse;
        rebuildView();
        recomputeAggregates();
    });
}

void DataSet::close() {
    cancel();
    dbOrder_.reset();
    resetAround([&] {
        clearRows();
        state_ = State::Inactive;
        recomputeAggregates();
    });
}

int DataSet::changeCount() const {
    int n = 0;
    for (RowState s : rowState_) n += (s == Inserted || s == Modified || s == Deleted);
    return n;
}

// Takes the changes as settled in memory; nothing is sent to the database. An edit under way is
// posted first so that it is included.
void DataSet::mergeChangeLog() {
    if (state_ == State::Edit || state_ == State::Insert) post();
    for (RowState& s : rowState_) {
        if (s == Inserted || s == Modified) s = Unchanged;
        // The row keeps its place as Dead instead of being erased, because view_ refers to rows by
        // number.
        if (s == Deleted) s = Dead;
    }
    originals_.clear();
}

void DataSet::cancelUpdates() {
    cancel();
    if (!isActive()) return;
    const int phys = view_.empty() ? -1 : view_[pos_];
    resetAround([&] {
        for (int r = 0; r < int(rowState_.size()); ++r) {
            RowState& s = rowState_[r];
            // Dead matches neither test below, so an inserted row is not turned back into an
            // unchanged one.
            if (s == Inserted) s = Dead;
            if (s == Modified || s == Deleted) {
                // A row with no saved cells keeps those it has, and only its state goes back.
                auto it = originals_.find(r);
                if (it != originals_.end())
                    std::move(it->second.begin(), it->second.end(), rowCells(r));
                s = Unchanged;
            }
        }
        originals_.clear();
        rebuildView();
        recomputeAggregates();
        auto it = std::find(view_.begin(), view_.end(), phys);
        pos_ = it == view_.end() ? 0 : int(it - view_.begin());
        eof_ = bof_ = view_.empty();
    });
}

}  // namespace db
