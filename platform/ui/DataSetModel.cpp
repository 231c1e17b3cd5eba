/*
 * Presents a dataset as a table by turning its change signals into Qt's begin and end calls, and
 * by reading each cell from it when a view asks. columns_ links the two sides: it maps a view
 * column to a field index and is rebuilt whenever the dataset resets or other fields are chosen.
 * Each "about to" signal has to come before the dataset changes and its partner after, or views
 * would hold stale rows. Titles, colours and null texts are kept here and applied while a cell or
 * header is read.
 */
#include "platform/ui/DataSetModel.h"

#include <QBrush>
#include <QFont>
#include <exception>

#include "platform/db/DataSetFormat.h"

namespace ui {

const QColor DataSetModel::InfoBk(255, 255, 225);

DataSetModel::DataSetModel(db::DataSet* ds, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds) {
    rebuildColumns();
    connect(ds, &db::DataSet::aboutToReset, this, [this] { beginResetModel(); });
    // The columns are rebuilt before the reset ends because views read the new column count as
    // soon as it does.
    connect(ds, &db::DataSet::resetDone, this, [this] {
        rebuildColumns();
        endResetModel();
    });
    connect(ds, &db::DataSet::aboutToInsert, this, [this](int r) { beginInsertRows({}, r, r); });
    connect(ds, &db::DataSet::inserted, this, [this] { endInsertRows(); });
    connect(ds, &db::DataSet::aboutToRemove, this, [this](int r) { beginRemoveRows({}, r, r); });
    connect(ds, &db::DataSet::removed, this, [this] { endRemoveRows(); });
    // Qt takes `to` as the row, numbered before the move, that the record lands in front of:
    // moving row 1 to just below row 3 needs to = 4.
    connect(ds, &db::DataSet::aboutToMove, this,
            [this](int from, int to) { beginMoveRows({}, from, from, {}, to); });
    connect(ds, &db::DataSet::moved, this, [this] { endMoveRows(); });
    connect(ds, &db::DataSet::aboutToFetch, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(ds, &db::DataSet::fetchDone, this, [this] { endInsertRows(); });
    connect(ds, &db::DataSet::rowChanged, this, [this](int r) {
        Q_EMIT dataChanged(index(r, 0), index(r, std::max(0, columnCount() - 1)));
    });
}

// Visibility counts only when no fields were named: a named field is shown even if hidden. A name
// the dataset lacks is skipped and later columns close up, so with A, X, B and no X, B is column
// 1.
void DataSetModel::rebuildColumns() {
    columns_.clear();
    if (!ds_) return;
    if (wanted_.isEmpty()) {
        for (int i = 0; i < ds_->fieldCount(); ++i)
            if (ds_->fieldDef(i).visible) columns_.push_back(i);
    } else {
        for (const QString& f : wanted_) {
            int i = ds_->indexOf(f);
            if (i >= 0) columns_.push_back(i);
        }
    }
}

void DataSetModel::setColumns(const QStringList& fields) {
    beginResetModel();
    // Kept as names, not indexes, so the choice is resolved again after each dataset reset.
    wanted_ = fields;
    rebuildColumns();
    endResetModel();
}

int DataSetModel::fieldAt(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[column] : -1;
}

int DataSetModel::columnOf(const QString& field) const {
    const int f = ds_ ? ds_->indexOf(field) : -1;
    // An unknown field gives f = -1, which never matches because columns_ holds no negative index.
    for (int c = 0; c < int(columns_.size()); ++c)
        if (columns_[c] == f) return c;
    return -1;
}

void DataSetModel::setTitle(const QString& field, const QString& title) {
    // The key is upper case while headerData looks up the field's name as it stands, so a title
    // applies to fields whose name is upper case; setNullText works the same way.
    titles_.insert(field.toUpper(), title);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

// Bold belongs to a column position, not to a field: it stays there when the columns change.
void DataSetModel::setBoldColumn(int column) {
    bold_ = column;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void DataSetModel::setStriped(bool on) {
    striped_ = on;
    // An empty model has no last row to build an index from, so nothing is announced.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Emits no change: cells already drawn take the new colours only when they are next painted.
void DataSetModel::setRowForeground(std::function<QColor(const db::RowRef&)> f) {
    foreground_ = std::move(f);
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && ds_ && ds_->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !ds_) return;
    // Called from painting and scrolling: a failed read ends the fetching, the rows read stay.
    try {
        // No insertion is announced here; the constructor's aboutToFetch and fetchDone connections
        // do that for the rows read.
        ds_->fetchMore();
    } catch (const std::exception& e) {
        qWarning("Falha ao ler mais linhas da lista: %s", e.what());
    }
}

void DataSetModel::setCellForeground(std::function<QColor(const db::RowRef&, int)> f) {
    cellForeground_ = std::move(f);
}

void DataSetModel::setNullText(const QString& field, const QString& text) {
    nullTexts_.insert(field.toUpper(), text);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows. ds_ becomes null when the
    // dataset is destroyed, which empties the model.
    return parent.isValid() || !ds_ ? 0 : ds_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const int f = fieldAt(index.column());
    if (!ds_ || f < 0 || index.row() >= ds_->recordCount()) return {};
    const db::FieldDef& def = ds_->fieldDef(f);
    switch (role) {
        case Qt::DisplayRole: {
            const db::Value& v = ds_->valueAt(index.row(), f);
            // Once a null text is set for one field, nulls of fields without one show blank; with
            // none set, formatValue decides.
            if (v.isNull() && !nullTexts_.isEmpty()) return nullTexts_.value(def.name);
            return db::formatValue(v, def);
        }
        case Qt::TextAlignmentRole: {
            // An alignment set on the field wins; otherwise numbers go right and the rest left.
            if (def.alignment) return def.alignment;
            const auto t = def.type;
            bool number = t == db::Value::Type::Int || t == db::Value::Type::Currency ||
                          t == db::Value::Type::Double;
            return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        // Record numbers start at 1: even records are the odd model rows.
        case Qt::BackgroundRole:
            return QBrush(striped_ && index.row() % 2 == 1 ? InfoBk : QColor(Qt::white));
        case Qt::ForegroundRole:
            // The cell's colour is tried first, then the row's; an invalid colour passes to the
            // next, and with neither the view's own is used.
            if (cellForeground_) {
                QColor c = cellForeground_(ds_->rowAt(index.row()), f);
                if (c.isValid()) return QBrush(c);
            }
            if (foreground_) {
                QColor c = foreground_(ds_->rowAt(index.row()));
                if (c.isValid()) return QBrush(c);
            }
            return {};
        default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const {
    // Row headers keep Qt's default, the row number counted from 1.
    if (o != Qt::Horizontal) return QAbstractTableModel::headerData(section, o, role);
    const int f = fieldAt(section);
    if (!ds_ || f < 0) return {};
    if (role == Qt::DisplayRole) {
        const db::FieldDef& def = ds_->fieldDef(f);
        return titles_.value(def.name, def.title());
    }
    if (role == Qt::FontRole && section == bold_) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

}  // namespace ui
