#pragma once
#include <chrono>

#include "platform/db/Connection.h"

namespace db {

// What a call that must wait is shown as, on the user's thread: another transaction holds the
// lock it needs (the wait goes on in steps of the engine's lock time-out), or the server has
// not answered it for a while. proceed() is called between the steps with the time waited so
// far, and while a call runs with zero (the event loop runs, nothing is shown); false gives up:
// a lock's statement then fails as cancelled, a silent server's link is cut. done() once it
// ends, after any proceed() with a time; settled() after a call that waited without one (what
// the user did meanwhile was held back, and is taken now). Reading: the statements of a
// WatchedWork, told with the time its stretch of calls has taken so far.
enum class WaitKind { Lock, Server, Reading };
class Waiting {
public:
    virtual ~Waiting() = default;
    virtual bool proceed(WaitKind kind, std::chrono::milliseconds elapsed) = 0;
    virtual void done() = 0;
    virtual void settled() {}
    // Before done() ends a watched stretch of a WatchedWork that goes on to something else (its
    // result, a message): what the user did on the waiting and it has not taken yet (a click
    // still queued, a button held down) is taken; false gives the work up as proceed() does.
    virtual bool lastLook() { return true; }
};
// Only the thread that installs it is served; other threads wait without being shown.
void setWaiting(Waiting* w);

// The failure of a statement whose wait the user gave up: nothing of it ran.
inline constexpr long Cancelled = -1;
inline bool isCancelled(const Error& e) {
    return e.code() == Cancelled;
}

namespace watch {
struct Work;
}

// Reading work the user may watch and stop, on the thread that creates it while a waiting is
// installed there: each call of `c`'s statements runs on a thread of its own while this thread's
// waiting runs the event loop (WaitKind::Reading). Once the waiting gives up, the statement
// under way is cancelled and every statement after fails as cancelled (isCancelled) until the
// work ends; the connection stays usable. Only the outermost of nested works counts.
class WatchedWork {
public:
    explicit WatchedWork(Connection& c = Connection::instance());
    ~WatchedWork();
    WatchedWork(const WatchedWork&) = delete;
    WatchedWork& operator=(const WatchedWork&) = delete;
    // The user gave the work up.
    bool cancelled() const;
    // The thread turns to something else (a message, a window of its own): what was shown
    // closes, and the next call starts a new stretch. A work the user gave up after its last
    // statement, on what was shown until it closes, ends here instead: this throws as cancelled.
    static void pause();
    // While the thread shows a message or a modal window: after pause(), calls made meanwhile (a
    // timer's) are not the work's, so no reading window can show over what the user answers.
    class Aside {
    public:
        Aside();
        ~Aside();
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;

    private:
        ConnectionImpl* d_ = nullptr;
        watch::Work* work_ = nullptr;
    };

private:
    Connection& c_;
    bool outer_;
};

// While it lives, a call to a server made on this thread that has not come back after `limit` is
// cut as a silent server's is, though the server answers others, whether or not a waiting is
// shown: the program's own calls (the
// idle check, its reconnect), which a link the server no longer serves would hold for good (a
// forwarder that kept the workstation's side open after the server ended). Past a few seconds
// the waiting is told the time from the call's start, so its count goes on and it may be given
// up. Nested limits: the inner one counts until it ends.
class CallLimit {
public:
    explicit CallLimit(std::chrono::milliseconds limit);
    ~CallLimit();
    CallLimit(const CallLimit&) = delete;
    CallLimit& operator=(const CallLimit&) = delete;

private:
    std::chrono::milliseconds before_;
};

// While it lives, this thread's calls to a server show nothing and cannot be given up: the
// program's own work in the background (the main window's idle check), always under a short
// CallLimit. The user's keys and clicks wait in the queue meanwhile, as they do before a
// waiting window shows; none is taken.
class QuietCalls {
public:
    QuietCalls();
    ~QuietCalls();
    QuietCalls(const QuietCalls&) = delete;
    QuietCalls& operator=(const QuietCalls&) = delete;

private:
    bool before_;
};

// A call to the server is under way on `c`, or on another link of this thread (a backup's),
// while its waiting runs the event loop: a timer must not start another.
bool callUnderWay(const Connection& c);

}  // namespace db
