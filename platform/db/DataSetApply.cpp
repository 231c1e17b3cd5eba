// Writing the change log back with parameterised statements.
#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace db {

namespace {

// Column names reach the SQL text only from the engine's description of the query; this
// refuses anything that is not a plain name all the same.
const QString& checkedName(const QString& name) {
    // A name is one letter and then up to 62 letters, digits, underscores or dollar signs. An
    // empty name, or one with a space or a quote in it, throws before any statement is built.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!plain.match(name).hasMatch())
        throw std::invalid_argument("Nome inválido em SQL: " + name.toStdString());
    return name;
}

// One writable column of the target table. `field` indexes both fields_ and the cell array of a
// row, so the same number finds the definition, the current value and the original value.
struct Column {
    int field;
    QString name;
    bool key;
    bool blob;
};

// Reads the key columns from the Firebird system tables. Names are folded to upper case on the way
// in and out, so callers must look them up in upper case. A table without a primary key gives an
// empty set.
QSet<QString> primaryKey(const QString& table) {
    Query q(
        QStringLiteral("select trim(s.rdb$field_name) from rdb$relation_constraints c "
                       "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                       "where c.rdb$constraint_type = 'PRIMARY KEY' and c.rdb$relation_name = :t"));
    q.bind(QStringLiteral("t"), table.toUpper());
    q.exec();
    QSet<QString> keys;
    while (q.next()) keys.insert(q.value(0).toString().trimmed().toUpper());
    return keys;
}

// " WHERE k = :w0 AND c IS NULL ..." over the values the row had when it was read.
QString whereClause(const std::vector<Column>& cols, const Value* original, UpdateMode mode,
                    std::vector<std::pair<QString, Value>>& params) {
    QStringList parts;
    for (const Column& c : cols) {
        // Key mode compares only key columns. The other mode compares every column except blobs,
        // so a change made elsewhere to any compared column makes the row miss.
        if (mode == UpdateMode::WhereKeyOnly ? !c.key : c.blob) continue;
        const Value& v = original[c.field];
        // In SQL "= NULL" is never true, so a null original has to be tested with IS NULL and
        // binds no parameter.
        if (v.isNull()) {
            parts << c.name + QStringLiteral(" IS NULL");
        } else {
            // Numbering goes on from the parameters already in the list: after SET used v0 and v1,
            // the first one here is w2. The number is the list size, so names stay distinct within
            // a statement.
            QString p = QStringLiteral("w") + QString::number(params.size());
            parts << c.name + QStringLiteral(" = :") + p;
            params.emplace_back(p, v);
        }
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

int run(const QString& sql, const std::vector<std::pair<QString, Value>>& params) {
    Query q(sql);
    for (const auto& [n, v] : params) q.bind(n, v);
    q.exec();
    return q.rowsAffected();
}

}  // namespace

// Writes each changed row as its own statement and returns how many failed. Up to maxErrors
// failures the successful rows are kept, and the failed ones stay in the change log for another
// attempt. Inside a transaction the caller opened, nothing is committed or rolled back here; that
// stays with the caller.
int DataSet::applyUpdates(SqlName tableName, UpdateMode mode, int maxErrors) {
    // An edit still open is posted first, so that it is part of the changes written.
    if (state_ == State::Edit || state_ == State::Insert) post();
    applyError_.clear();
    const QString table = tableName.text();

    std::vector<Column> cols;
    bool anyKey = false;
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef& f = *fields_[i];
        // Only columns read from this very table are written: joined columns and expressions stay.
        if (f.kind != FieldDef::Kind::Data || f.joined || f.origin.isEmpty()) continue;
        if (f.relation.compare(table, Qt::CaseInsensitive) != 0) continue;
        cols.push_back({i, checkedName(f.origin), f.key, f.type == Value::Type::Blob});
        anyKey = anyKey || f.key;
    }
    // When no field is flagged as key, the catalogue is asked instead, but only if there is
    // something to write. Without any key the WHERE clause would have no condition to pick the
    // row.
    if (!anyKey && mode == UpdateMode::WhereKeyOnly && changeCount() > 0) {
        const QSet<QString> pk = primaryKey(table);
        for (Column& c : cols) c.key = pk.contains(c.name.toUpper());
        anyKey = std::any_of(cols.begin(), cols.end(), [](const Column& c) { return c.key; });
        if (!anyKey)
            throw Error(
                QStringLiteral("A tabela %1 não tem chave para gravar as alterações.").arg(table));
    }

    std::vector<int> order;
    // Deletions go first and insertions last, so a new row can reuse a key freed in the same
    // batch: delete code 7, then insert another code 7.
    for (RowState want : {Deleted, Modified, Inserted}) {
        for (int r = 0; r < int(rowState_.size()); ++r)
            if (rowState_[r] == want) order.push_back(r);
    }
    if (order.empty()) return 0;

    std::unique_ptr<Transaction> own;
    if (!Connection::instance().inTransaction()) own = std::make_unique<Transaction>();
    std::vector<int> applied;
    int errors = 0;
    for (int r : order) {
        const Value* now = rowCells(r);
        auto orig = originals_.find(r);
        // A row without saved originals is matched by its current values.
        const Value* before = orig != originals_.end() ? orig->second.data() : now;
        std::vector<std::pair<QString, Value>> params;
        QString sql;
        if (rowState_[r] == Inserted) {
            QStringList names, marks;
            for (const Column& c : cols) {
                // Nulls are left out of the statement, so the database applies the column's
                // default. If every value is null, the DEFAULT VALUES form is used, as an empty
                // column list is not valid SQL.
                if (now[c.field].isNull()) continue;
                QString p = QStringLiteral("v") + QString::number(params.size());
                names << c.name;
                marks << ':' + p;
                params.emplace_back(p, now[c.field]);
            }
            sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, names.join(','), marks.join(','));
        } else if (rowState_[r] == Modified) {
            QStringList sets;
            for (const Column& c : cols) {
                if (now[c.field] == before[c.field]) continue;
                QString p = QStringLiteral("v") + QString::number(params.size());
                sets << c.name + QStringLiteral(" = :") + p;
                params.emplace_back(p, now[c.field]);
            }
            // An edit that ended with the same values needs no statement, yet counts as applied so
            // that the row returns to Unchanged.
            if (sets.isEmpty()) {
                applied.push_back(r);
                continue;
            }
            sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", "))) +
                  whereClause(cols, before, mode, params);
        } else {
            sql = QStringLiteral("DELETE FROM %1").arg(table) +
                  whereClause(cols, before, mode, params);
        }
        try {
            // An update or delete that touches no row raises no database error, so it is turned
            // into one here and counted like the rest.
            if (run(sql, params) == 0 && rowState_[r] != Inserted) {
                throw Error(QStringLiteral(
                    "O registro não foi encontrado ou foi alterado por outro usuário."));
            }
            applied.push_back(r);
        } catch (const Error& e) {
            // Counted and kept for the caller, which reports the first one.
            if (++errors == 1) applyError_ = e.message();
        }
    }
    // The loop tries every row before this test. With maxErrors 2, two failures still commit the
    // other rows, while three roll back a transaction opened here and leave all row states as they
    // were.
    if (errors > maxErrors) {
        if (own) own->rollback();
        return errors;
    }
    if (own) own->commit();
    // Row states change only after commit() has returned, so a commit that throws leaves the
    // change log intact.
    for (int r : applied) {
        rowState_[r] = rowState_[r] == Deleted ? Dead : Unchanged;
        originals_.erase(r);
    }
    return errors;
}

}  // namespace db
