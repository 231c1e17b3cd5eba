#pragma once
// Private to platform/db: calls to a server that may stop answering.
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/PeerWatch.h"
#include "platform/db/Waiting.h"

namespace db::watch {

// After this long without its answer, a call has the server asked whether it still answers.
inline constexpr std::chrono::milliseconds AskAfter{1500};

struct Watched;

// One call to the server, watched while it lasts by one thread for the whole process: once it
// has waited AskAfter, the server is asked every half second whether it answers at all
// (peer::answers); a server silent for the dead-peer time, or a call the user gave up, has the
// call's link cut, so the pending call fails as on a lost connection. A slow call of a server
// that answers goes on for as long as it takes; once the server left two questions in a row
// unanswered, the call has the dead-peer time from its last answer, whatever it answers after.
class Call {
public:
    // `fds`: the connection's sockets; while attaching, none yet: the new sockets to the
    // server beside `before` are cut.
    Call(const peer::Server& server, std::vector<int> fds, std::vector<ino_t> before);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    // How long the server has not answered, measured from the start of the call; zero while it
    // answers.
    std::chrono::milliseconds silence() const;
    void cut();

private:
    std::shared_ptr<Watched> w_;
    int failing_;  // exceptions under way as it began: more at its end, the call failed
};

// Runs calls to the server on a thread of their own while the user's thread waits with its
// event loop running (Waiting), so neither a slow server nor a silent one freezes the window.
class Runner {
public:
    Runner();
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    // Runs `job` there; true once it ended, false after `wait` with it still running.
    void start(std::function<void()> job);
    bool waitFor(std::chrono::milliseconds wait);

private:
    void loop();
    std::mutex m_;
    std::condition_variable cv_;
    std::function<void()> job_;
    bool done_ = true, stop_ = false;
    std::thread thread_;
};

// Calls of any link run on a runner while this thread's waiting runs the event loop.
int& callsUnderWayHere();
// The CallLimit of this thread; zero when none.
std::chrono::milliseconds& callLimitHere();
// A QuietCalls lives on this thread.
bool& quietHere();
// The link was last cut because the user gave its wait up (the waiting's "Cancelar" or Esc), not
// because the server went: the words of its failure say so. Cleared as the link is opened again.
void setGivenUp(bool givenUp);
bool givenUp();
// A limited call that has not come back after this long is shown, though the server answers.
inline constexpr std::chrono::milliseconds ShowLimitedAfter{3000};

// The stretch of calls of a WatchedWork, on the user's thread: told to the waiting at least every
// TellEvery, so the event loop runs across many short calls as during a long one.
struct Work {
    static constexpr std::chrono::milliseconds TellEvery{40};
    std::chrono::steady_clock::time_point start{}, lastTold{};
    bool stretch = false;  // calls made since the last rest
    bool told = false;     // the waiting was given a time: done() ends the stretch
    std::atomic<bool> cancelled{false};
    bool sent = false;  // the call under way was asked to stop
    // Stop the call under way; afterwards, drop a stop that found none.
    std::function<void()> stopCall, clearStop;

    void begin() {
        if (stretch) return;
        stretch = true;
        start = lastTold = std::chrono::steady_clock::now();
    }
    // False once the user gave up.
    bool tell(Waiting& w) {
        begin();
        lastTold = std::chrono::steady_clock::now();
        told = true;
        if (!w.proceed(WaitKind::Reading,
                       std::chrono::duration_cast<std::chrono::milliseconds>(lastTold - start)))
            cancelled = true;
        return !cancelled;
    }
    // `look`: the work goes on, so a give-up on what was shown still counts (Waiting::lastLook).
    void rest(Waiting* w, bool look = false) {
        if (told && w) {
            if (look) {
                // Counted as a call: a timer's statement, run by the look's events, waits.
                struct Busy {
                    Busy() { ++callsUnderWayHere(); }
                    ~Busy() { --callsUnderWayHere(); }
                } busy;
                if (!w->lastLook()) cancelled = true;
            }
            w->done();
        }
        told = stretch = false;
    }
};

// Runs `f` (calls of the client library) watched: on the runner while the calling thread shows
// its waiting (a server's silence, or the reading of a `work`), in place otherwise. `outer` tells
// a call made while another of the same connection is under way (a timer run by the waiting's
// event loop): it runs in place.
template <class F>
auto run(const std::optional<peer::Server>& server, const std::vector<int>& fds,
         const std::vector<ino_t>& before, std::unique_ptr<Runner>& runner, Waiting* waiting,
         Work* work, int& depth, F&& f) -> decltype(f()) {
    const bool quiet = quietHere();
    if (!waiting || !work || quiet) work = nullptr;
    if (!server && !work) return f();
    std::optional<Call> call;
    if (server) call.emplace(*server, fds, before);
    if (!waiting || depth > 0) return f();
    if (!runner) runner = std::make_unique<Runner>();
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(++x) {}
        ~Depth() { --d; }
    } inCall(depth), onThread(callsUnderWayHere());
    using R = decltype(f());
    std::exception_ptr failure;
    std::conditional_t<std::is_void_v<R>, int, std::optional<R>> result{};
    if (work) work->begin();
    // Only a call under way when the user gives up is stopped: one made after (the end of a
    // cursor's own transaction) goes through.
    const bool stoppable = work && !work->cancelled;
    runner->start([&] {
        try {
            if constexpr (std::is_void_v<R>)
                f();
            else
                result.emplace(f());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    bool told = false, waited = false, cutHere = false;
    const auto limit = call ? callLimitHere() : std::chrono::milliseconds(0);
    const auto start = std::chrono::steady_clock::now();
    while (!runner->waitFor(work ? std::chrono::milliseconds(20) : std::chrono::milliseconds(50))) {
        waited = true;
        if (quiet) {
            // Events go on, nothing shows; the call's limit ends it.
            waiting->proceed(WaitKind::Server, std::chrono::milliseconds(0));
            continue;
        }
        const auto silent = call ? call->silence() : std::chrono::milliseconds(0);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        const bool limited = limit.count() > 0;
        if (silent.count() == 0 && !told && !(limited && waited >= ShowLimitedAfter)) {
            if (!work)
                waiting->proceed(WaitKind::Server, std::chrono::milliseconds(0));
            else if (!work->tell(*waiting) && stoppable && !work->sent) {
                work->sent = true;
                work->stopCall();
            }
            continue;
        }
        // Once shown, the count goes on from the call's start, also after the server answers
        // again while this call still waits on its own link.
        told = true;
        if (!waiting->proceed(WaitKind::Server, std::max(silent, waited))) {
            call->cut();
            cutHere = true;
        }
    }
    if (told) {
        waiting->done();
        if (work) work->told = false;
    } else if (waited && !work) {
        waiting->settled();
    }
    if (work) {
        if (std::exchange(work->sent, false)) work->clearStop();
        if (std::chrono::steady_clock::now() - work->lastTold >= Work::TellEvery)
            work->tell(*waiting);
    }
    if (failure) {
        if (cutHere) setGivenUp(true);
        std::rethrow_exception(failure);
    }
    if constexpr (std::is_void_v<R>)
        return;
    else
        return std::move(*result);
}

}  // namespace db::watch
