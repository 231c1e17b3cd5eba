#pragma once
// Private to platform/db: the engine's interfaces and the shared status handling.
#include <firebird/Interface.h>
#include <ibase.h>

#include <QPointer>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/CallWatch.h"
#include "platform/db/Connection.h"
#include "platform/db/LinkState.h"
#include "platform/db/Waiting.h"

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

// Seconds at least before an attach that has not come back is given up (Link::attach).
constexpr int kAttachLimitSeconds = 20;

// Seconds the engine waits for a lock before it fails the statement.
constexpr int kLockStepSeconds = 1;
// The statement failed waiting for a lock another transaction held (timed out, or the other
// committed meanwhile): run again, it goes on or waits another step.
bool isLockTimeout(const Error& e);
// The engine found two transactions waiting on each other.
bool isDeadlock(const Error& e);

// The waiting shown for this thread, if any.
Waiting* waitingHere();

// One statement's wait for a lock another transaction holds, across its steps: the statement
// failed with isc_lock_timeout and runs again after each step(), which tells the user and
// throws Error::Cancelled when they gave up.
class LockWait {
public:
    LockWait() : start_(std::chrono::steady_clock::now()) {}
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;
    void step();

private:
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

// What the client library itself reports when its lookup of the server's name or its connect
// to the server times out (`step`), so our quicker time-outs take the same road as its own.
Error timedOut(const peer::Server& server, ISC_STATUS step);

// One link to a server, an attachment's or a service's: the server, its sockets (while
// attaching, the process's sockets before) and the watch of its calls.
struct Link {
    std::optional<peer::Server> server;
    std::vector<int> fds;
    std::vector<ino_t> attaching;
    std::unique_ptr<watch::Runner> runner;
    int depth = 0;  // calls under way (watch::run)
    // The WatchedWork under way on the waiting's thread, if any (a connection's reading).
    watch::Work* work = nullptr;

    // Whether a call made now runs on the runner while this thread waits (watch::run): on the
    // waiting's thread, to a server or in a watched work, and not inside another call.
    bool hops() const { return depth == 0 && (server || work) && waitingHere(); }

    // Runs calls of the client library, watched (watch::run): to a server, or a watched work's.
    template <class F>
    auto call(F&& f) -> decltype(f()) {
        // How long a call waits, for the log of a link that dies under it (linkLost).
        struct Espera {
            Link& l;
            const std::chrono::steady_clock::time_point antes = l.callStart;
            explicit Espera(Link& link) : l(link) {
                l.callStart = std::chrono::steady_clock::now();
            }
            ~Espera() {
                l.lastCall = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - l.callStart);
                l.callStart = antes;
            }
        } espera{*this};
        return watch::run(server, fds, attaching, runner, waitingHere(), work, depth,
                          std::forward<F>(f));
    }
    // The call under way began (none: the epoch); the last one took.
    std::chrono::steady_clock::time_point callStart{};
    std::chrono::milliseconds lastCall{0};

    // Attaches through `call` to what `name` names ("host:/path", "host/3051:service_mgr"); over
    // the network, only once the server's port answers (the library's own connect ignores
    // isc_dpb_connect_timeout and waits over two minutes on a silent link), and the new socket
    // to the server gets the dead-peer probes, since the library would wait on a silent server
    // for about fifteen minutes.
    template <class F>
    auto attach(const QString& name, F&& f) -> decltype(f()) {
        const auto s = peer::serverOf(name);
        // A refusal comes back at once: the library then says it in its own words.
        if (s) {
            const int reached = peer::reach(*s, peer::connectSeconds());
            if (reached == peer::LookupTimedOut) throw timedOut(*s, isc_net_lookup_err);
            if (reached == ETIMEDOUT) throw timedOut(*s, isc_net_connect_err);
        }
        server = s;
        fds.clear();
        attaching = s ? peer::sockets() : std::vector<ino_t>{};
        // An attach the server answers but never completes (a forwarder holding a link to a
        // server that went) is shown with its count after a few seconds and given up after a
        // while, as a silent server's is; a tighter limit of the caller's stands.
        const auto bound = std::chrono::milliseconds(
            std::max(peer::deadPeerSeconds(), kAttachLimitSeconds) * 1000);
        const auto current = watch::callLimitHere();
        const CallLimit limit(current.count() > 0 ? std::min(current, bound) : bound);
        auto made = call(std::forward<F>(f));
        if (s) peer::guard(*s, attaching, peer::deadPeerSeconds(), &fds);
        attaching.clear();
        return made;
    }
};

// Transaction parameters of every transaction: read committed, record version, wait on locks
// (in steps of kLockStepSeconds).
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

struct ConnectionImpl : fb::Link {
    std::vector<OpenCursor*> cursors;
    ConnectionParams params;
    bool everOpened = false;
    Firebird::IAttachment* att = nullptr;
    Transaction* active = nullptr;
    int standalone = 0;  // StandaloneWrites alive on it
    // Commit-retaining mode keeps the committed transaction to serve the next one.
    Firebird::ITransaction* retained = nullptr;
    quint64 generation = 0;  // bumped at each open, so prepared statements know they are stale
    // Bumped as a transaction that cursors run in ends (commit, rollback, detach; a commit that
    // retains it does not): the engine closes those cursors then.
    quint64 transactionsEnded = 0;
    // Over the network, the server's number of this attachment, and of one whose detach never
    // reached the server (a link that died): the server keeps that one's transaction and locks
    // until it notices, so the next open ends it.
    qint64 attachmentId = 0, leftOnServer = 0;
    QString leftOnDatabase;

    // A statement of a work the user gave up fails before it starts.
    void refuseCancelled() const;
    // The failure a statement reports once its work was given up.
    Error orCancelled(Error e) const;

    Firebird::ITransaction* startTransaction();
    void releaseAttachment() noexcept;
    // The link died under a call: the detach will not reach the server either.
    void linkLost() noexcept;
    bool lost = false;  // until the next open, which logs the connection regained
    // The server refused the kept password on a reconnect: until new parameters are given, the
    // refusal is given back without asking the server again (it delays every answer to a
    // workstation that keeps failing to log in).
    std::optional<Error> refusedLogin;
    bool releasing = false;                  // close() under way
    std::chrono::milliseconds lostAfter{0};  // how long the call that lost it waited
    void endCursors() noexcept;

    // The state told last, and those who hear of its changes (Connection::watchLinkState).
    LinkState told = LinkState::Up;
    std::vector<std::pair<QPointer<QObject>, std::function<void(LinkState)>>> watchers;
    void tell(LinkState s) noexcept;
};

}  // namespace db
