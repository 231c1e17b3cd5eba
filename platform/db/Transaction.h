#pragma once
#include "platform/db/Connection.h"

namespace db {

// An explicit transaction on the connection: rolls back unless commit() ran. While it lives,
// every statement on the connection runs inside it. One at a time per connection.
class Transaction {
public:
    explicit Transaction(Connection& c = Connection::instance());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback() noexcept;
    bool isActive() const;
    Connection& connection() const { return conn_; }
    void* handle() const;  // the engine's ITransaction

private:
    Connection& conn_;
    void* tra_ = nullptr;
};

}  // namespace db
