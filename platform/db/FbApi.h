#pragma once
// Private to platform/db: the engine's interfaces and the shared status handling.
#include <firebird/Interface.h>
#include <ibase.h>

#include <QString>

#include "platform/db/Connection.h"

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status wrapper that throws FbException; convert it with toError().
using Status = Firebird::ThrowStatusWrapper;
struct StatusHolder {
    Status st{master()->getStatus()};
    ~StatusHolder() { st.dispose(); }
};

Error toError(const Firebird::FbException& e);
// True when the error says the link to the database is gone (the attachment is useless).
bool isConnectionLost(const Error& e);
// The error of a statement or commit in a transaction whose connection was lost.
Error brokenTransaction();

// Transaction parameters of every transaction: read committed, record version, wait on locks.
const unsigned char* tpb();
unsigned tpbLength();

}  // namespace db::fb

namespace db {

struct ConnectionImpl {
    ConnectionParams params;
    bool everOpened = false;
    Firebird::IAttachment* att = nullptr;
    Transaction* active = nullptr;
    // Commit-retaining mode keeps the committed transaction to serve the next one.
    Firebird::ITransaction* retained = nullptr;
    quint64 generation = 0;  // bumped at each open, so prepared statements know they are stale

    Firebird::ITransaction* startTransaction();
    void releaseAttachment() noexcept;
};

}  // namespace db
