#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <source_location>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

namespace db {

// What a result column is, as described by the engine.
struct ColumnInfo {
    QString name;      // alias (upper case as the engine reports it)
    QString relation;  // table the column comes from, empty for expressions
    QString field;     // column in that table
    Value::Type type = Value::Type::Null;
    int scale = 0;   // decimals of a NUMERIC/DECIMAL
    int length = 0;  // characters of a CHAR/VARCHAR
    bool nullable = true;
    bool textBlob = false;
};

struct QueryImpl;

// One SQL statement with named parameters (":name"). User text always travels as a parameter.
//   Query q("select nome from clientes where id_cliente = :id");
//   q.bind("id", 10); q.exec(); while (q.next()) use(q.value(0));
class Query {
public:
    // `where`: the line that wrote it, named when it writes off the road (checkOnRoad).
    explicit Query(const QString& sql, Connection& c = Connection::instance(),
                   std::source_location where = std::source_location::current());
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;

    Query& bind(const QString& name, const Value& v);  // every occurrence of :name
    Query& bind(int position, const Value& v);         // 0-based, in order of first appearance
    QStringList paramNames() const;
    // A SELECT that runs in a read-only snapshot transaction of its own, even inside the
    // caller's: its cursor can stay open across the caller's commits and sees the rows as of
    // exec(). Closing the connection ends it.
    void setReading(bool on);

    // Runs the statement. A SELECT then yields rows through next(); anything else is done.
    void exec();
    bool next();  // false at the end (and the cursor is closed)
    const Value& value(int column) const;
    const Value& value(const QString& column) const;  // by alias, case-insensitive
    int columnCount() const;
    const std::vector<ColumnInfo>& columns() const;
    int rowsAffected() const;
    // The engine's plan of the statement ("PLAN (MOV_ESTOQUE ORDER MOV_ESTOQUE_ID_MOV_D)"),
    // prepared without running it.
    QString plan();
    void close();  // ends an open cursor (and its own short transaction)

    // Convenience: run, return the first column of the first row (Null when no row).
    Value scalar();
    static void execute(const QString& sql,
                        std::initializer_list<std::pair<QString, Value>> params = {},
                        Connection& c = Connection::instance(),
                        std::source_location where = std::source_location::current());
    // Statements run by this process so far (every exec, datasets' included): benchmarks count
    // a report's round trips with it.
    static qint64 executed();

private:
    std::unique_ptr<QueryImpl> d_;
};

}  // namespace db
