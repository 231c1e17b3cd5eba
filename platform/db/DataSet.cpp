/*
 * Holds rows of typed values in fixed-size chunks and reaches them through view_, a list of
 * physical row numbers in the order shown. Navigation moves pos_ over that list, reading more
 * packets when it runs out, and posts a pending edit before leaving the record. edit() and
 * append() open buffer_, setCurrentValue() fills it, and post() computes the calculated fields and
 * moves the buffer into the chunks; rowState_ and originals_ note what changed. Signals depend on
 * disabled_ and resetting_, and resetAround() turns a change of structure into one reset.
 */
#include "platform/db/DataSet.h"

#include <algorithm>
#include <stdexcept>

#include "platform/db/DataSetFormat.h"
#include "platform/db/Query.h"

namespace db {

const QString DataSet::DefaultOrder = QStringLiteral("DEFAULT_ORDER");

namespace {

const Value& nullValue() {
    static const Value v;
    return v;
}

// A value put into a field takes the field's type, as a typed field would convert it.
Value coerce(const Value& v, Value::Type t) {
    if (v.isNull() || v.type() == t) return v;
    switch (t) {
        case Value::Type::Int: return v.toInt();
        case Value::Type::Currency: return v.toCurrency();
        case Value::Type::Double: return v.toDouble();
        case Value::Type::Text: return v.toString();
        case Value::Type::Date: return v.toDate();
        case Value::Type::Time: return v.toTime();
        case Value::Type::DateTime: return v.toDateTime();
        case Value::Type::Blob: return v.toBytes();
        case Value::Type::Null: return v;
    }
    return v;
}

}  // namespace

const Value& RowRef::operator[](const QString& field) const {
    int c = ds_->indexOf(field);
    if (c < 0) throw std::out_of_range("Campo não encontrado: " + field.toStdString());
    return cells_[c];
}

// A Field keeps only the dataset and a column, so it follows the cursor and must not outlive the
// dataset.
const FieldDef& Field::def() const {
    return *ds_->fields_[col_];
}
FieldDef& Field::def() {
    return *ds_->fields_[col_];
}
const Value& Field::value() const {
    return ds_->current(col_);
}
QString Field::displayText() const {
    return formatValue(value(), def());
}
void Field::setValue(const Value& v) {
    ds_->setCurrentValue(col_, v);
}

DataSet::DataSet(QObject* parent) : QObject(parent), index_(DefaultOrder) {}
DataSet::~DataSet() = default;

int DataSet::indexOf(const QString& name) const {
    auto it = byName_.constFind(name);
    if (it != byName_.constEnd()) return *it;
    return byName_.value(name.toUpper(), -1);
}

Field DataSet::field(const QString& name) {
    int c = indexOf(name);
    if (c < 0) throw std::out_of_range("Campo não encontrado: " + name.toStdString());
    return Field(this, c);
}

// Each FieldDef has its own allocation, so the returned reference survives later additions of
// fields.
FieldDef& DataSet::def(const QString& name) {
    int c = indexOf(name);
    if (c >= 0) return *fields_[c];
    FieldDef f;
    f.name = name.toUpper();
    f.kind = FieldDef::Kind::Data;
    return insertField(std::move(f), {});
}

void DataSet::setLabels(std::initializer_list<std::pair<QString, QString>> labels) {
    // One reset covers the whole list: the insertions def() may make run inside it without
    // announcing their own.
    resetAround([&] {
        for (const auto& [name, label] : labels) def(name).label = label;
    });
}

void DataSet::setKeyFields(const QStringList& names) {
    for (auto& f : fields_) f->key = false;
    for (const QString& n : names) def(n).key = true;
}

FieldDef& DataSet::addField(const QString& name, Value::Type type, const QString& label) {
    FieldDef f;
    f.name = name.toUpper();
    f.type = type;
    f.label = label;
    f.kind = FieldDef::Kind::Memory;
    return insertField(std::move(f), {});
}

FieldDef& DataSet::addCalculated(const QString& name, Value::Type type, const QString& label,
                                 RowFunction calc) {
    FieldDef f;
    f.name = name.toUpper();
    f.type = type;
    f.label = label;
    f.kind = FieldDef::Kind::Calculated;
    return insertField(std::move(f), std::move(calc));
}

FieldDef& DataSet::insertField(FieldDef f, RowFunction calc) {
    if (indexOf(f.name) >= 0) throw std::logic_error("Campo repetido: " + f.name.toStdString());
    // Read before the new field is pushed, since stride() follows fields_; it is also the new
    // column's number.
    const int oldStride = stride();
    const size_t rows = rowState_.size();
    resetAround([&] {
        fields_.push_back(std::make_unique<FieldDef>(std::move(f)));
        calc_.push_back(std::move(calc));
        byName_.insert(fields_.back()->name, oldStride);
        if (rows == 0) return;
        std::vector<std::vector<Value>> old;
        old.swap(chunks_);
        for (size_t r = 0; r < rows; ++r) {
            // Every row is moved into wider cells. With 3 fields growing to 4, row 5000 sits in
            // chunk 1 at offset 904 * 3 = 2712, and its fourth cell starts out null.
            Value* from = old[r / kChunkRows].data() + (r % kChunkRows) * oldStride;
            std::move(from, from + oldStride, newRow());
        }
        if (calc_.back()) {
            for (size_t r = 0; r < rows; ++r) computeCalculated(rowCells(int(r)));
            recomputeAggregates();
        }
    });
    return *fields_.back();
}

Value* DataSet::newRow() {
    const size_t width = size_t(stride());
    if (chunks_.empty() || chunks_.back().size() == kChunkRows * width) addChunk();
    std::vector<Value>& ch = chunks_.back();
    // The chunk reserved room for all its rows, so this growth moves nothing and pointers to
    // earlier rows stay valid.
    ch.resize(ch.size() + width);
    return ch.data() + ch.size() - width;
}

std::vector<Value>& DataSet::addChunk() {
    const size_t cells = size_t(kChunkRows) * stride();
    // A spare chunk from narrower rows may be too small; using it would make newRow() reallocate.
    if (!spare_.empty() && spare_.back().capacity() >= cells) {
        chunks_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    } else {
        chunks_.emplace_back().reserve(cells);
    }
    return chunks_.back();
}

void DataSet::computeCalculated(Value* cells) const {
    for (size_t c = 0; c < calc_.size(); ++c) {
        // Columns run left to right on the same cells, so a callback sees the fresh result of a
        // calculated column before its own, but whatever a later one held until now.
        if (calc_[c]) cells[c] = calc_[c](RowRef(this, cells));
    }
}

void DataSet::setParam(const QString& name, const Value& v) {
    for (auto& p : params_) {
        if (p.first == name) {
            p.second = v;
            return;
        }
    }
    params_.emplace_back(name, v);
}

void DataSet::setCommandText(const QString& sql) {
    sql_ = sql;
    params_.clear();
}

// --- navigation

const Value& DataSet::current(int column) const {
    // The buffer comes first: while appending to an empty view there is no row to read.
    if (state_ == State::Edit || state_ == State::Insert) return buffer_[column];
    if (view_.empty() || state_ == State::Inactive) return nullValue();
    return rowCells(view_[pos_])[column];
}

const Value& DataSet::valueAt(int row, int column) const {
    if (row < 0 || row >= int(view_.size()) || column < 0 || column >= stride()) return nullValue();
    return rowCells(view_[row])[column];
}

RowRef DataSet::rowAt(int row) const {
    return RowRef(this, rowCells(view_.at(row)));
}

void DataSet::first() {
    if (state_ != State::Browse && isActive()) post();
    pos_ = 0;
    bof_ = true;
    eof_ = view_.empty();
    announceCurrent();
}

void DataSet::last() {
    if (state_ != State::Browse && isActive()) post();
    fetchAll();
    pos_ = view_.empty() ? 0 : int(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    announceCurrent();
}

void DataSet::next() {
    if (state_ != State::Browse && isActive()) post();
    if (pos_ + 1 >= int(view_.size()) && !view_.empty()) fetchMore();
    if (pos_ + 1 < int(view_.size())) {
        ++pos_;
        bof_ = false;
        announceCurrent();
    } else {
        // Past the end pos_ stays on the last row and only eof_ changes, with nothing announced.
        eof_ = true;
    }
}

void DataSet::prior() {
    if (state_ != State::Browse && isActive()) post();
    if (pos_ > 0) {
        --pos_;
        eof_ = false;
        announceCurrent();
    } else {
        bof_ = true;
    }
}

void DataSet::setRecNo(int recNo) {
    // A view reacting to a removal or reset could call back here with a stale row, so such calls
    // are ignored.
    if (busy_ || resetting_) return;
    while (recNo > int(view_.size()) && fetchMore() > 0) {
    }
    if (view_.empty()) return;
    if (state_ != State::Browse) post();
    // Record numbers start at 1 and are clamped: with 10 rows, 0 becomes row 0 and 12 becomes row
    // 9.
    int p = std::clamp(recNo, 1, int(view_.size())) - 1;
    eof_ = bof_ = false;
    if (p == pos_) return;
    pos_ = p;
    announceCurrent();
}

bool DataSet::locate(const QString& field, const Value& v) {
    return locate(QStringList{field}, {v});
}

bool DataSet::locate(const QStringList& fields, const std::vector<Value>& values) {
    std::vector<int> cols;
    for (const QString& f : fields) cols.push_back(this->field(f).col_);
    // When the view runs out, further packets are read until a match or the end of the query.
    // Stored cells are compared, not the edit buffer.
    for (size_t r = 0; r < view_.size() || (cursor_ && fetchMore() > 0); ++r) {
        const Value* cells = rowCells(view_[r]);
        bool match = true;
        for (size_t i = 0; i < cols.size() && match; ++i) {
            const Value& want = i < values.size() ? values[i] : nullValue();
            match = Value::compare(cells[cols[i]], coerce(want, fields_[cols[i]]->type)) == 0;
        }
        if (match) {
            setRecNo(int(r) + 1);
            return true;
        }
    }
    return false;
}

void DataSet::announceCurrent() {
    if (!quiet()) Q_EMIT currentChanged(view_.empty() ? -1 : pos_);
}

void DataSet::emitIf(void (DataSet::*sig)(int), int row) {
    if (!quiet()) (this->*sig)(row);
}

void DataSet::resetAround(const std::function<void()>& change) {
    // A nested call leaves the announcing to the outer one; with controls disabled,
    // enableControls() announces later.
    if (resetting_ || controlsDisabled()) {
        change();
        return;
    }
    resetting_ = true;
    Q_EMIT aboutToReset();
    try {
        change();
    } catch (...) {
        // aboutToReset must be paired with resetDone even on failure, or a view would stay in its
        // reset; the exception then goes on.
        resetting_ = false;
        Q_EMIT resetDone();
        throw;
    }
    // Cleared before announceCurrent(), which stays quiet while this is set.
    resetting_ = false;
    {
        Q_EMIT resetDone();
        announceCurrent();
    }
}

void DataSet::enableControls() {
    // Calls nest: two disables need two enables, and an enable without a disable does nothing.
    if (disabled_ == 0 || --disabled_ > 0) return;
    Q_EMIT aboutToReset();
    Q_EMIT resetDone();
    announceCurrent();
}

// --- editing

void DataSet::setCurrentValue(int column, const Value& v) {
    if (state_ != State::Edit && state_ != State::Insert)
        throw std::logic_error("O registro não está em edição: " +
                               fields_[column]->name.toStdString());
    buffer_[column] = coerce(v, fields_[column]->type);
}

void DataSet::setMemoryValue(int row, int column, const Value& v) {
    if (row < 0 || row >= int(view_.size()) || column < 0 || column >= stride())
        throw std::out_of_range("Linha ou coluna fora do conjunto de dados.");
    // The row is not placed again, so a changed sort column would leave the view out of order.
    if (std::find(sortCols_.begin(), sortCols_.end(), column) != sortCols_.end())
        throw std::logic_error("Coluna do índice: " + fields_[column]->name.toStdString());
    Value* cells = rowCells(view_[row]);
    // The row's old share leaves the sums before the cell changes and the new one enters after: a
    // sum of 100 with 30 becoming 50 goes to 70, then 120.
    addToAggregates(cells, -1);
    cells[column] = coerce(v, fields_[column]->type);
    addToAggregates(cells, 1);
    emitIf(&DataSet::rowChanged, row);
}

void DataSet::append() {
    if (!isActive()) throw std::logic_error("Conjunto de dados fechado.");
    if (state_ != State::Browse) post();
    buffer_.assign(size_t(stride()), Value());
    editRow_ = -1;
    // Cleared for a plain append; the in-memory variants set them after calling append().
    appendMemory_ = appendFirst_ = false;
    state_ = State::Insert;
}

void DataSet::edit() {
    if (state_ == State::Edit || state_ == State::Insert) return;
    if (!isActive() || view_.empty()) throw std::logic_error("Não há registro para alterar.");
    editRow_ = view_[pos_];
    const Value* cells = rowCells(editRow_);
    // Editing works on a copy, so cancel() only has to drop the buffer.
    buffer_.assign(cells, cells + stride());
    state_ = State::Edit;
}

void DataSet::cancel() {
    if (state_ == State::Edit || state_ == State::Insert) state_ = State::Browse;
    buffer_.clear();
    appendMemory_ = appendFirst_ = false;
}

void DataSet::post() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    // Runs before the state changes, so a callback that throws leaves the record still being
    // edited.
    computeCalculated(buffer_.data());
    const bool inserting = state_ == State::Insert;
    state_ = State::Browse;
    int phys;
    bool wasInView = false;
    int oldRow = -1;
    if (inserting) {
        // The new physical number is the count of rows so far, so newRow() and the push to
        // rowState_ must go together.
        phys = int(rowState_.size());
        std::move(buffer_.begin(), buffer_.end(), newRow());
        rowState_.push_back(appendFirst_    ? MemoryFirst
                            : appendMemory_ ? MemoryOnly
                            : logChanges_   ? Inserted
                                            : Unchanged);
    } else {
        phys = editRow_;
        oldRow = pos_;
        wasInView = true;
        addToAggregates(rowCells(phys), -1);
        // Only the first edit of an unchanged row saves its values; a later one finds Modified and
        // keeps the first copy.
        if (logChanges_ && rowState_[phys] == Unchanged) {
            const Value* old = rowCells(phys);
            originals_[phys].assign(old, old + stride());
            rowState_[phys] = Modified;
        }
        std::move(buffer_.begin(), buffer_.end(), rowCells(phys));
    }
    buffer_.clear();
    appendMemory_ = appendFirst_ = false;
    eof_ = bof_ = false;
    placeAfterPost(phys, wasInView, oldRow);
}

void DataSet::remove() {
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (!isActive() || view_.empty()) throw std::logic_error("Não há registro para excluir.");
    const int phys = view_[pos_];
    addToAggregates(rowCells(phys), -1);
    RowState& st = rowState_[phys];
    // With logging on, a row that was Unchanged or Modified is kept as Deleted for the log; others
    // become Dead. Either way the cells stay, so physical numbers do not shift.
    st = (logChanges_ && (st == Unchanged || st == Modified)) ? Deleted : Dead;
    if (st == Dead) originals_.erase(phys);
    const int row = pos_;
    {
        BusyScope busy(busy_);
        emitIf(&DataSet::aboutToRemove, row);
        view_.erase(view_.begin() + row);
        emitIf(&DataSet::removed, row);
    }
    pos_ = row;
    // The next row slides into the same position; removing the last of 5 moves from 4 to 3.
    if (pos_ >= int(view_.size())) pos_ = std::max(0, int(view_.size()) - 1);
    eof_ = view_.empty();
    bof_ = view_.empty();
    announceCurrent();
}

void DataSet::appendRecord(Pairs values) {
    append();
    for (const auto& [name, v] : values) setValue(name, v);
    post();
}

void DataSet::editRecord(Pairs values) {
    edit();
    for (const auto& [name, v] : values) setValue(name, v);
    post();
}

void DataSet::appendInMemory(Pairs values) {
    append();
    appendMemory_ = true;
    for (const auto& [name, v] : values) setValue(name, v);
    post();
}

void DataSet::insertFirstInMemory(Pairs values) {
    append();
    appendMemory_ = appendFirst_ = true;
    for (const auto& [name, v] : values) setValue(name, v);
    post();
}

void DataSet::setRunningTotal(const QString& field, const QString& term, Currency start) {
    const int f = indexOf(field), t = indexOf(term);
    if (f < 0 || t < 0)
        throw std::out_of_range("Campo não encontrado: " + (f < 0 ? field : term).toStdString());
    running_ = Running{f, t, start};
    if (!isActive()) return;
    resetAround([&] {
        running_->sum = start;
        // Walks physical order, the order of reading, not the view's. Start 100 with terms 10 and
        // -30 gives 110 and 80; deleted, inserted and in-memory rows are passed over.
        for (int r = 0; r < int(rowState_.size()); ++r)
            if (live(r) && rowState_[r] != MemoryOnly && rowState_[r] != MemoryFirst &&
                rowState_[r] != Inserted)
                addToRunning(rowCells(r));
        recomputeAggregates();
    });
}

void DataSet::addToRunning(Value* cells) {
    // The sum carries over from row to row, so each row must pass here once and in order.
    running_->sum += cells[running_->term].toCurrency();
    cells[running_->field] = coerce(Value(running_->sum), fields_[running_->field]->type);
}

}  // namespace db
