#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/Value.h"

namespace db {

class Query;
class DataSet;

struct FieldDef {
    // Data: read from the query (or declared before the first open); Calculated: a callback per
    // row; Memory: declared by the program, filled only in memory.
    enum class Kind { Data, Calculated, Memory };

    QString name;  // upper case, as the engine names the column
    Value::Type type = Value::Type::Text;
    QString label;          // grid title; the name when empty
    QString displayFormat;  // "%2.2m", "%2.2n", "#,##0.00", "#0.00%", "dd/mm/yyyy"
    bool currency = false;  // shown as money ("R$ 1.234,50") when no display format is set
    bool visible = true;
    int size = 0;   // characters of a text field
    int scale = 0;  // decimals of a NUMERIC
    bool key = false;
    int alignment = 0;  // Qt::Alignment flags; 0 = right for numbers, left otherwise
    Kind kind = Kind::Data;
    QString relation;  // table the column was read from; empty for expressions
    QString origin;    // column in that table

    QString title() const { return label.isEmpty() ? name : label; }
};

// Read access to one row, for calculated fields, aggregates and filters.
class RowRef {
public:
    const Value& operator[](int column) const { return cells_[column]; }
    const Value& operator[](const QString& field) const;

private:
    friend class DataSet;
    RowRef(const DataSet* ds, const Value* cells) : ds_(ds), cells_(cells) {}
    const DataSet* ds_;
    const Value* cells_;
};

// A field of the current record: ds.field("NOME").asString().
class Field {
public:
    const FieldDef& def() const;
    FieldDef& def();
    const Value& value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const { return value().toString(); }
    qint64 asInteger() const { return value().toInt(); }
    Currency asCurrency() const { return value().toCurrency(); }
    double asFloat() const { return value().toDouble(); }
    QDate asDate() const { return value().toDate(); }
    QTime asTime() const { return value().toTime(); }
    QDateTime asDateTime() const { return value().toDateTime(); }
    QString displayText() const;
    void setValue(const Value& v);

private:
    friend class DataSet;
    Field(DataSet* ds, int column) : ds_(ds), col_(column) {}
    DataSet* ds_;
    int col_;
};

// The in-memory client dataset: rows of a query (or of the program alone) with typed fields,
// navigation, named indexes, a filter, aggregates, calculated fields and a change log that is
// merged after the program wrote by SQL itself.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using RowFunction = std::function<Value(const RowRef&)>;
    using Predicate = std::function<bool(const RowRef&)>;
    using Pairs = std::initializer_list<std::pair<QString, Value>>;
    static const QString DefaultOrder;  // "DEFAULT_ORDER": the order the rows came in

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // Fields. def() creates a placeholder so display properties can be set before the first open;
    // an open keeps the properties of the fields its query returns.
    FieldDef& def(const QString& name);
    void setLabels(std::initializer_list<std::pair<QString, QString>> labels);
    void setKeyFields(const QStringList& names);
    // A field the program fills itself, and one computed per row from the others.
    FieldDef& addField(const QString& name, Value::Type type, const QString& label = {});
    FieldDef& addCalculated(const QString& name, Value::Type type, const QString& label,
                            RowFunction calc);
    int fieldCount() const { return int(fields_.size()); }
    const FieldDef& fieldDef(int column) const { return *fields_[column]; }
    int indexOf(const QString& name) const;  // -1 when there is none
    Field field(const QString& name);        // throws std::out_of_range for an unknown name
    Field field(int column) { return Field(this, column); }

    // Opening.
    void setCommandText(const QString& sql);  // clears the parameters
    const QString& commandText() const { return sql_; }
    void setParam(const QString& name, const Value& v);
    void clearParams() { params_.clear(); }
    void setBeforeOpen(std::function<void(DataSet&)> hook) { beforeOpen_ = std::move(hook); }
    void open();  // runs the command text with its parameters
    // The order of the next open(), applied after the before-open hook: its rows come sorted by
    // the field from the first packet, with no query in another order before. An empty field
    // cancels it; open() consumes it.
    void setNextOpenOrder(const QString& field, bool descending = false);
    void open(Query& running);  // takes the rows of a query that already ran
    void createDataSet();       // opens empty: a dataset that lives only in memory
    void refresh();             // runs the command text again; keeps index, filter and position
    void close();
    bool isActive() const { return state_ != State::Inactive; }

    // Packets. With a packet size set, open() reads that many rows and keeps the rest behind a
    // cursor in a read-only snapshot of its own; rows come on demand (a grid scrolled down,
    // next() past the last row read, setRecNo, locate). What needs every row fetches it: last(),
    // aggregate(), and a sort the database cannot give. A sort by plain columns runs the query
    // again ordered by the database, so only its first packet is read. 0: every row at once.
    void setPacketRows(int rows) { packetRows_ = rows; }
    int packetRows() const { return packetRows_; }
    bool canFetchMore() const { return cursor_ != nullptr; }
    // Reads packets until at least one more row is in the view or the query is done; returns
    // how many rows entered the view.
    int fetchMore();
    void fetchAll();
    State state() const { return state_; }

    // Navigation over the rows in index order that pass the filter; record numbers from 1.
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recNo() const { return view_.empty() ? 0 : pos_ + 1; }
    void setRecNo(int recNo);
    bool locate(const QString& field, const Value& v);
    bool locate(const QStringList& fields, const std::vector<Value>& values);
    const Value& valueAt(int row, int column) const;  // row from 0, in view order
    RowRef rowAt(int row) const;

    // Indexes. An index sorts by its fields, ties kept in query order.
    void addIndex(const QString& name, const QStringList& fields, bool descending = false);
    void deleteIndex(const QString& name);
    bool hasIndex(const QString& name) const;
    bool indexDescending(const QString& name) const;
    QStringList indexFields(const QString& name) const;
    QStringList indexNames() const;
    void setIndex(const QString& name);  // throws std::out_of_range for an unknown name
    const QString& indexName() const { return index_; }
    void sortBy(const QString& field, bool descending = false);  // index named after the field

    // Filter: a predicate applied while filtered() is on.
    void setFilter(Predicate p);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Aggregates: sums over the rows that pass the filter, kept up to date on every change.
    // Null when no row contributes a value.
    void addAggregate(const QString& name, RowFunction term);
    void addSum(const QString& name, const QString& field);
    // Fetches every row first: reading the rest of the query leaves what the dataset holds the
    // same, so it stays a const read.
    Value aggregate(const QString& name) const;

    // Editing the current record. setValue works on the record being edited or appended.
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    void setValue(const QString& field, const Value& v) { this->field(field).setValue(v); }
    void appendRecord(Pairs values);    // append, set, post
    void editRecord(Pairs values);      // edit the current record, set, post
    void appendInMemory(Pairs values);  // a row never written back (an "all" entry, a blank row)
    // A row never written back, placed before every row of the query while the rows keep the
    // query's order (an opening balance); an index sorts it by its values like any other row.
    void insertFirstInMemory(Pairs values);
    // A running total in the order the rows come from the query: each gets in `field` `start`
    // plus the sum of `term` over the query's rows up to it, itself included; rows the program
    // adds in memory keep what they are given. Applies at once to the rows held and then to
    // each packet as it is read, so a statement needs no pass over every row. close() and the
    // next open end it.
    void setRunningTotal(const QString& field, const QString& term, Currency start);
    // Sets one cell of a row (view order) to a value the program works out after reading (a
    // running balance): no edit state, no change logged, never written back, the row keeps its
    // place. Not for a column the active index sorts on (std::logic_error).
    void setMemoryValue(int row, int column, const Value& v);

    // Change log. With logging off ("mirror") every change is applied in memory only: for the
    // program that already wrote the same change by SQL.
    void setLogChanges(bool on) { logChanges_ = on; }
    bool logChanges() const { return logChanges_; }
    int changeCount() const;
    void mergeChangeLog();
    void cancelUpdates();

    // While disabled, moves and changes are not announced; enabling announces a reset.
    void disableControls() { ++disabled_; }
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

Q_SIGNALS:
    void aboutToReset();
    void resetDone();
    void aboutToInsert(int row);
    void inserted(int row);
    void aboutToRemove(int row);
    void removed(int row);
    void aboutToMove(int from, int to);  // `to` as in QAbstractItemModel::beginMoveRows
    void moved();
    void rowChanged(int row);
    void currentChanged(int row);
    // Rows first..last (view rows) arrived from the open query, after every row there was.
    void aboutToFetch(int first, int last);
    void fetchDone();

private:
    friend class Field;
    friend class RowRef;
    struct IndexDef {
        QString name;
        QStringList fields;
        bool descending = false;
        bool operator==(const IndexDef&) const = default;
    };
    struct Aggregate {
        QString name;
        RowFunction term;
        Currency sum;
        int count = 0;
    };
    enum RowState : quint8 {
        Unchanged,
        Inserted,
        Modified,
        Deleted,
        Dead,
        MemoryOnly,
        MemoryFirst
    };
    struct Running {
        int field, term;
        Currency sum;
    };

    int stride() const { return int(fields_.size()); }
    // Rows live in chunks that never reallocate: opening copies each value once, and a row's
    // address stays put while rows are added.
    static constexpr int kChunkRows = 4096;
    const Value* rowCells(int phys) const {
        return chunks_[phys / kChunkRows].data() + size_t(phys % kChunkRows) * stride();
    }
    Value* rowCells(int phys) {
        return chunks_[phys / kChunkRows].data() + size_t(phys % kChunkRows) * stride();
    }
    Value* newRow();  // a row of nulls after the last one; the caller adds its row state
    std::vector<Value>& addChunk();  // reuses the memory of rows cleared before
    bool live(int phys) const { return rowState_[phys] != Deleted && rowState_[phys] != Dead; }
    const Value& current(int column) const;
    void setCurrentValue(int column, const Value& v);
    void runCommand();
    void load(Query& q, int limit = 0);
    // Reads up to `limit` rows (0: all) of q into new rows; false when q is done.
    bool readRows(Query& q, int limit);
    // The command ordered by the active index when the database can sort by it; empty if not.
    QString orderedCommand() const;
    bool canRequery() const;
    // The rows came ordered by the active index (the view keeps their order).
    bool sortedByDatabase() const;
    void clearRows();
    void rebuildFields(std::vector<std::unique_ptr<FieldDef>> queryFields);
    FieldDef& insertField(FieldDef f, RowFunction calc);
    void computeCalculated(Value* cells) const;
    void addToRunning(Value* cells);
    // Sorting and the view.
    bool lessThan(int a, int b) const;
    std::vector<int> activeSortColumns() const;
    void rebuildView();
    void sortByTextKey(int column);
    bool defineIndex(const QString& name, const QStringList& fields, bool descending);
    int viewInsertPos(int phys) const;
    bool passes(const Value* cells) const;
    void recomputeAggregates();
    void addToAggregates(const Value* cells, int sign);
    void placeAfterPost(int phys, bool wasInView, int oldRow);
    void resetAround(const std::function<void()>& change);
    void announceCurrent();
    bool quiet() const { return disabled_ > 0 || resetting_; }
    void emitIf(void (DataSet::*sig)(int), int row);

    std::vector<std::unique_ptr<FieldDef>> fields_;
    QHash<QString, int> byName_;
    std::vector<RowFunction> calc_;           // per column; empty function for non-calculated
    std::vector<std::vector<Value>> chunks_;  // kChunkRows rows of fieldCount() values each
    std::vector<std::vector<Value>> spare_;   // emptied chunks kept for the next open
    std::vector<RowState> rowState_;
    std::unordered_map<int, std::vector<Value>> originals_;  // rows changed since read
    std::vector<int> view_;                                  // physical rows in view order
    std::vector<IndexDef> indexes_;
    QString index_;
    std::vector<int> sortCols_;  // of the active index, resolved at each rebuild
    bool sortDesc_ = false;
    Predicate filter_;
    bool filtered_ = false;
    std::vector<Aggregate> aggregates_;
    State state_ = State::Inactive;
    int pos_ = 0;
    bool eof_ = true, bof_ = true;
    std::vector<Value> buffer_;
    int editRow_ = -1;  // physical row in edit; -1 while appending
    bool appendMemory_ = false;
    bool appendFirst_ = false;
    std::optional<Running> running_;
    bool logChanges_ = true;
    int disabled_ = 0;
    bool resetting_ = false;
    bool busy_ = false;  // between the announcements of a change: views must not move the cursor
    // Sets busy_ for a scope, so a throwing view cannot leave it set for good.
    struct BusyScope {
        bool& flag;
        explicit BusyScope(bool& f) : flag(f) { flag = true; }
        ~BusyScope() { flag = false; }
    };
    QString sql_;
    int packetRows_ = 0;
    std::unique_ptr<Query> cursor_;    // the open query of the rows still to come
    std::optional<IndexDef> dbOrder_;  // the index the database sorted the rows by
    std::optional<IndexDef> nextOrder_;
    std::vector<std::pair<QString, Value>> params_;
    std::function<void(DataSet&)> beforeOpen_;
};

}  // namespace db
