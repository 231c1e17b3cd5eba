// Opening, closing and the change log kept in memory.
#include <QSet>
#include <stdexcept>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace db {

void DataSet::open() {
    if (beforeOpen_) beforeOpen_(*this);
    runCommand();
}

void DataSet::open(Query& running) {
    if (beforeOpen_) beforeOpen_(*this);
    load(running);
}

void DataSet::runCommand() {
    if (sql_.isEmpty()) throw std::logic_error("Conjunto de dados sem comando SQL.");
    Query q(sql_);
    for (const auto& [name, v] : params_) q.bind(name, v);
    q.exec();
    load(q);
}

void DataSet::refresh() {
    if (!isActive()) {
        open();
        return;
    }
    if (changeCount() > 0)
        throw std::logic_error("Há alterações pendentes: grave ou cancele antes de atualizar.");
    QStringList keys;
    std::vector<Value> values;
    for (const auto& f : fields_) {
        if (f->key && !view_.empty()) {
            keys << f->name;
            values.push_back(current(indexOf(f->name)));
        }
    }
    const int rec = recNo();
    disableControls();
    try {
        runCommand();
        if (keys.isEmpty() || !locate(keys, values)) setRecNo(rec);
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

void DataSet::clearRows() {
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

void DataSet::load(Query& q) {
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
        const int n = q.columnCount();
        const bool anyCalc =
            std::any_of(calc_.begin(), calc_.end(), [](auto& f) { return bool(f); });
        const int width = stride();
        const size_t chunkCells = size_t(kChunkRows) * width;
        std::vector<Value>* ch = nullptr;
        size_t rows = 0;
        while (q.next()) {
            if (!ch || ch->size() == chunkCells) ch = &addChunk();
            for (int i = 0; i < n; ++i) ch->push_back(q.value(i));
            for (int i = n; i < width; ++i) ch->emplace_back();
            ++rows;
        }
        rowState_.assign(rows, Unchanged);
        if (anyCalc) {
            for (size_t r = 0; r < rows; ++r) computeCalculated(rowCells(int(r)));
        }
        state_ = State::Browse;
        rebuildView();
        recomputeAggregates();
        eof_ = view_.empty();
    });
}

void DataSet::createDataSet() {
    if (beforeOpen_) beforeOpen_(*this);
    cancel();
    resetAround([&] {
        clearRows();
        state_ = State::Browse;
        rebuildView();
        recomputeAggregates();
    });
}

void DataSet::close() {
    cancel();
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

void DataSet::mergeChangeLog() {
    if (state_ == State::Edit || state_ == State::Insert) post();
    for (RowState& s : rowState_) {
        if (s == Inserted || s == Modified) s = Unchanged;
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
            if (s == Inserted) s = Dead;
            if (s == Modified || s == Deleted) {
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
