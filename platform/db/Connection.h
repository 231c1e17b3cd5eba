#pragma once
#include <QString>
#include <memory>
#include <stdexcept>

namespace db {

// A database failure: the engine's own message (status vector) and its first error code.
class Error : public std::runtime_error {
public:
    Error(const QString& message, long code = 0)
        : std::runtime_error(message.toStdString()), code_(code) {}
    QString message() const { return QString::fromStdString(what()); }
    long code() const { return code_; }
    // Another transaction changed the row and committed while this one waited for it: the same
    // statement run again sees the committed row and goes through.
    bool isUpdateConflict() const { return code_ == UpdateConflict; }
    static constexpr long UpdateConflict = 335544451;  // isc_update_conflict

private:
    long code_;
};

struct ConnectionParams {
    QString database;           // "/folder/corvane.fdb" or "host:/folder/corvane.fdb"
    QString user = "SYSDBA";
    QString password;           // never logged or shown
    QString role;
    bool commitRetaining = false;
};

class Transaction;
struct ConnectionImpl;

// The one connection of the process. Statements run in the explicit transaction that is active
// on it, or each in its own short transaction when none is. A statement on a closed connection
// reopens it with the last parameters.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    static Connection& instance();

    void open(const ConnectionParams& p);  // closes first; throws Error
    void close() noexcept;
    bool isOpen() const;
    void ensureOpen();                     // reopens with the last parameters
    const ConnectionParams& params() const;

    bool inTransaction() const;
    Transaction* activeTransaction() const;

    // Creates a database file (dialect 3, WIN1252) and leaves this connection open on it.
    // Forced writes stay on for real databases; throw-away ones may skip the disk flushes.
    void createDatabase(const ConnectionParams& p, bool forcedWrites = true);
    // Switches the database file's forced writes (an attach that changes the header), then
    // leaves the connection closed. A fresh database is built fast without, then switched on.
    void setForcedWrites(const ConnectionParams& p, bool on);
    // Drops the database this connection is open on.
    void dropDatabase();

    ConnectionImpl& impl() const { return *d_; }

private:
    friend class Transaction;
    std::unique_ptr<ConnectionImpl> d_;
};

// Releases the embedded engine's threads before the process exits.
void shutdownEngine();

}  // namespace db
