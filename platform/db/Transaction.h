#pragma once
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <source_location>
#include <type_traits>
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
    explicit Transaction(Connection& c = Connection::instance(),
                         std::source_location where = std::source_location::current());
    // The one transact() opens for a save: the program's only road for a write.
    struct Save {};
    Transaction(Connection& c, Save);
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
    // A statement met a row another transaction holds and did not wait for it (it would wait
    // holding every lock taken so far): the transaction can only roll back; its statements and
    // commit fail as conflicts (isLockConflict). transact() then runs the work again.
    bool conflicted() const { return conflicted_; }
    // The engine's words for the lock met first.
    const QString& conflictCause() const { return conflictCause_; }
    // Marks it so, for the statement that met the lock; returns the error that statement throws.
    Error conflict(const Error& cause);
    Connection& connection() const { return conn_; }
    void* handle() const;  // the engine's ITransaction
    // No other transaction of the process has had it: upper layers key what they keep about
    // one transaction on it, and a record of an older one can never pass for this one's.
    std::uint64_t serial() const { return serial_; }
    bool isSave() const { return save_; }
    // The file that opened it (named beside a write refused inside it).
    const char* origin() const { return origin_; }

private:
    friend class Connection;
    void abandon() noexcept;

    Connection& conn_;
    void* tra_ = nullptr;
    bool broken_ = false;
    bool conflicted_ = false;
    bool save_ = false;
    const char* origin_ = "";
    QString conflictCause_;
    std::uint64_t serial_;
    std::vector<std::function<void()>> afterCommit_;
};

// How a save whose failure came out of transact() ended: nothing of it was committed, or its
// link was lost while its commit was on the way, so the server may have committed it or not.
enum class SaveEnd { None, Undone, Unknown };
// For the last failure that came out of transact() on this thread; None for any other.
SaveEnd saveEndOf(const std::exception& e);
// How many transactions this thread has committed: an action compares it before and after, to
// tell whether anything of it was written.
std::uint64_t commitsDone();
// How many saves (outermost transact() calls) this thread has begun: an action that began none
// only read, and its failure wrote nothing it needs to say.
std::uint64_t savesBegun();

namespace detail {
void countSaveBegun() noexcept;
// A statement run outside any transaction committed its own (a write): counted in commitsDone().
void countOwnCommit() noexcept;

// Keeps the failure coming out of transact() on `c`, for saveEndOf().
void noteSaveFailed(const std::exception_ptr& failure) noexcept;

// The attempts of one transact(): the pause between them, the waiting shown meanwhile, the log.
class Attempts {
public:
    Attempts() = default;
    ~Attempts();
    Attempts(const Attempts&) = delete;
    Attempts& operator=(const Attempts&) = delete;
    // The attempt rolled back on a conflict: waits a short while, telling the waiting, before
    // the next. Throws Cancelled when the user gives up, or the conflict past a time limit
    // where nobody is shown the wait (another thread).
    void pause(const std::exception_ptr& cause, const QString& motivo);
    void succeeded() noexcept;
    // The work threw something else than the conflict (a refusal, a failure): after a restart,
    // the log tells how the save that restarted ended.
    void failed(const std::exception_ptr& why) noexcept;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    int restarts_ = 0;
    bool shown_ = false;
};
}  // namespace detail

// One save: runs `work` (given the transaction, or nothing) in a transaction of its own on `c`
// and commits it. Where a statement of it meets a row another workstation holds, the
// transaction gives back everything it took (rolls back) instead of waiting with it, so two
// workstations can never wait on each other; the waiting is shown ("Cancelar" gives up:
// Cancelled) and `work` runs again from its start. It must therefore change nothing outside the
// database but what it sets again on each run. Inside a transaction already active on `c`,
// `work` just runs in it, and the outer save starts again.
template <class F>
auto transact(Connection& c, F&& work) {
    auto run = [&](Transaction& t) -> decltype(auto) {
        if constexpr (std::is_invocable_v<F&, Transaction&>)
            return work(t);
        else
            return work();
    };
    using R = decltype(run(std::declval<Transaction&>()));
    if (Transaction* outer = c.activeTransaction()) return run(*outer);
    detail::countSaveBegun();
    detail::Attempts attempts;
    // Whatever comes out ended the save without a commit (or with one lost on its way).
    try {
        for (;;) {
            std::exception_ptr cause;
            QString motivo;
            {
                Transaction t(c, Transaction::Save{});
                try {
                    if constexpr (std::is_void_v<R>) {
                        run(t);
                        t.commit();
                        attempts.succeeded();
                        return;
                    } else {
                        R r = run(t);
                        t.commit();
                        attempts.succeeded();
                        return r;
                    }
                } catch (...) {
                    // Whatever a writer made of the conflict (its own sentence), the cause is the
                    // lock.
                    if (!t.conflicted()) {
                        attempts.failed(std::current_exception());
                        throw;
                    }
                    cause = std::current_exception();
                    motivo = t.conflictCause();
                }
            }  // rolled back: every row it held is free for the other workstation
            attempts.pause(cause, motivo);
        }
    } catch (...) {
        detail::noteSaveFailed(std::current_exception());
        throw;
    }
}

// A write belongs in a save: a transaction transact() opened (Transaction::Save). A write is any
// statement but a SELECT, a SELECT that locks rows, and one that draws a generator's value
// (GEN_ID, NEXT VALUE FOR). The program logs one written elsewhere, once per place in the code
// (file and line; the first 500 places), and runs it; the suite refuses it (tells `refused`,
// then throws, so a form that catches it still fails its test), except the statements its own
// files write (fixtures, another workstation's rows), which `exempt` knows by the file that wrote
// the statement: a transaction a test opens bare exempts nothing the program writes inside it.
enum class OffRoadWrites { Log, Refuse };
// How each such line begins (corvane.conexao), then the file and line that wrote it.
inline constexpr const char* kOffRoadLine = "Gravação fora de uma transação de gravação";
void setOffRoadWrites(OffRoadWrites mode, std::function<bool(const char* file)> exempt = {},
                      std::function<void(const QString& text)> refused = {});
// The mode alone, what is exempt kept; returns the mode before.
OffRoadWrites setOffRoadMode(OffRoadWrites mode);

// While it lives, writes on `c` outside a transaction each commit on their own by design: the
// statements of a database's creation script, each table there before rows go into it.
class StandaloneWrites {
public:
    explicit StandaloneWrites(Connection& c = Connection::instance());
    ~StandaloneWrites();
    StandaloneWrites(const StandaloneWrites&) = delete;
    StandaloneWrites& operator=(const StandaloneWrites&) = delete;

private:
    Connection& c_;
};

// For a write about to run on `c` (`what`: its text), written at `where`: nothing when it is
// on the road; otherwise logs it or throws, as setOffRoadWrites() says.
void checkOnRoad(Connection& c, const QString& what, const std::source_location& where);
// The same for a writer that writes nothing in some cases (the user-action log with login
// off): whether this thread is inside a save, on any connection.
void checkInSave(const QString& what, const std::source_location& where);

}  // namespace db
