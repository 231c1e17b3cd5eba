#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/db/Connection.h"

namespace db {

// An explicit transaction on the connection: rolls back unless commit() ran. While it lives,
// every statement on the connection runs inside it. One at a time per connection.
// When the connection closes under it (lost link, reconnect), the work so far is gone: it stays
// registered as broken, so every later statement of its scope and its commit throw instead of
// running on their own.
class Transaction {
public:
    explicit Transaction(Connection& c = Connection::instance());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback() noexcept;
    // Runs `f` once the commit has succeeded, outside the transaction; a rollback or a lost
    // link drops it. What it throws is logged: the data is stored by then.
    void afterCommit(std::function<void()> f);
    bool isActive() const;
    bool isBroken() const { return broken_; }
    Connection& connection() const { return conn_; }
    void* handle() const;  // the engine's ITransaction
    // No other transaction of the process has had it: upper layers key what they keep about
    // one transaction on it, and a record of an older one can never pass for this one's.
    std::uint64_t serial() const { return serial_; }

private:
    friend class Connection;
    void abandon() noexcept;

    Connection& conn_;
    void* tra_ = nullptr;
    bool broken_ = false;
    std::uint64_t serial_;
    std::vector<std::function<void()>> afterCommit_;
};

}  // namespace db
