#pragma once
// Private to platform/db: the engine's interfaces and the shared status handling.
#include <firebird/Interface.h>
#include <ibase.h>

#include <QString>
#include <vector>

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
// A read-only snapshot: the rows of a cursor kept open across other work, as of its opening.
const unsigned char* tpbReading();
unsigned tpbReadingLength();

}  // namespace db::fb

namespace db {

// A cursor open in a transaction of its own: the connection ends it before detaching.
struct OpenCursor {
    virtual void endForDetach() noexcept = 0;

protected:
    ~OpenCursor() = default;
};

struct ConnectionImpl {
    std::vector<OpenCursor*> cursors;
    ConnectionParams params;
    bool everOpened = false;
    Firebird::IAttachment* att = nullptr;
    Transaction* active = nullptr;
    // Commit-retaining mode keeps the committed transaction to serve the next one.
    Firebird::ITransaction* retained = nullptr;
    quint64 generation = 0;  // bumped at each open, so prepared statements know they are stale
    // Over the network, the server's number of this attachment, and of one whose detach never
    // reached the server (a link that died): the server keeps that one's transaction and locks
    // until it notices, so the next open ends it.
    qint64 attachmentId = 0, leftOnServer = 0;
    QString leftOnDatabase;

    Firebird::ITransaction* startTransaction();
    void releaseAttachment() noexcept;
    // The link died under a call: the detach will not reach the server either.
    void linkLost() noexcept {
        leftOnServer = attachmentId;
        leftOnDatabase = params.database;
    }
    void endCursors() noexcept;
};

}  // namespace db
