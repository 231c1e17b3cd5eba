#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <variant>

#include "platform/db/Currency.h"

namespace db {

// One typed value as it crosses the database layer and lives in a DataSet cell.
class Value {
public:
    enum class Type { Null, Int, Currency, Double, Text, Date, Time, DateTime, Blob };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(qint64(v)) {}
    Value(qint64 v) : v_(v) {}
    Value(Currency v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(QDate v) : v_(v) {}
    Value(QTime v) : v_(v) {}
    Value(QDateTime v) : v_(v) {}
    Value(const QByteArray& v) : v_(v) {}
    // Out of line: GCC 12 inlines a variant's move from a temporary and then warns that its
    // members "may be used uninitialized", a false alarm in every file that moves one.
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();
    // A key column's value: NULL for 0 or less (no record chosen).
    static Value keyOrNull(qint64 id) { return id > 0 ? Value(id) : Value(); }
    // A text column's value: NULL for an empty text.
    static Value textOrNull(const QString& s) { return s.isEmpty() ? Value() : Value(s); }

    Type type() const { return Type(v_.index()); }
    bool isNull() const { return v_.index() == 0; }
    // The held value without conversion or copy; nullptr when the value holds another type.
    template <class T>
    const T* get() const {
        return std::get_if<T>(&v_);
    }

    // Conversions are lenient the way a dataset field is: a null gives 0 / "" / invalid date;
    // text converts by the program's plain rules (comma or dot decimal, no thousands).
    qint64 toInt() const;
    Currency toCurrency() const;
    double toDouble() const;
    QString toString() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }
    // Null first; numbers compare across Int/Currency/Double; text by locale-independent
    // case-sensitive order (callers that need collation compare strings themselves).
    static int compare(const Value& a, const Value& b);

private:
    std::variant<std::monostate, qint64, Currency, double, QString, QDate, QTime, QDateTime,
                 QByteArray>
        v_;
};

}  // namespace db
