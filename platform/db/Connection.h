#pragma once
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace db {

// A database failure: the engine's own message (status vector) and its first error code.
class Error : public std::runtime_error {
public:
    Error(const QString& message, long code = 0)
        : std::runtime_error(message.toStdString()), code_(code) {}
    QString message() const { return QString::fromStdString(what()); }
    long code() const { return code_; }
    // Every engine code of the failure in order, and the system's error number the engine
    // passed on (errno of a file it could not open; 0 when none).
    const std::vector<long>& codes() const { return codes_; }
    int systemError() const { return systemError_; }
    void setDetails(std::vector<long> codes, int systemError) {
        codes_ = std::move(codes);
        systemError_ = systemError;
    }
    // Another transaction changed the row and committed while this one waited for it: the same
    // statement run again sees the committed row and goes through.
    bool isUpdateConflict() const { return code_ == UpdateConflict; }
    // The link was lost while a commit was on its way: the server may have committed or not.
    bool commitUnknown() const { return commitUnknown_; }
    void setCommitUnknown() { commitUnknown_ = true; }
    static constexpr long UpdateConflict = 335544451;  // isc_update_conflict
    // A statement of a transaction met a row another transaction holds (Transaction::conflict).
    static constexpr long LockConflict = -2;

private:
    long code_;
    std::vector<long> codes_;
    int systemError_ = 0;
    bool commitUnknown_ = false;
};

inline bool isLockConflict(const Error& e) {
    return e.code() == Error::LockConflict;
}

struct ConnectionParams {
    QString database;  // "/folder/corvane.fdb" or "host:/folder/corvane.fdb"
    QString user = "SYSDBA";
    QString password;  // never logged or shown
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
    void ensureOpen();  // reopens with the last parameters
    // The server refused the last parameters' password when the connection was reopened with
    // them; cleared by open().
    bool passwordRefused() const;
    // Its link died under a call and no open has succeeded since.
    bool linkLost() const;
    const ConnectionParams& params() const;

    bool inTransaction() const;  // also while a broken transaction is still in scope
    Transaction* activeTransaction() const;

    // Creates a database file (dialect 3, WIN1252) and leaves this connection open on it.
    // Forced writes stay on for real databases; throw-away ones may skip the disk flushes.
    void createDatabase(const ConnectionParams& p, bool forcedWrites = true);
    // Switches the database file's forced writes (an attach that changes the header), then
    // leaves the connection closed. A fresh database is built fast without, then switched on.
    void setForcedWrites(const ConnectionParams& p, bool on);
    // Whether the open database has forced writes on, asked of the attachment itself (the
    // monitoring tables would first take a snapshot of every attachment).
    bool forcedWrites();
    // Drops the database this connection is open on.
    void dropDatabase();

    ConnectionImpl& impl() const { return *d_; }

private:
    void endLeftOnServer() noexcept;
    friend class Transaction;
    std::unique_ptr<ConnectionImpl> d_;
};

// Releases the embedded engine's threads before the process exits.
void shutdownEngine();

}  // namespace db
