#include "platform/db/CallWatch.h"

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <map>

namespace db::watch {

struct Watched {
    peer::Server server;
    std::vector<int> fds;
    std::vector<ino_t> before;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::atomic<qint64> silentMs{0};
    std::atomic<bool> cutAsked{false};
    std::mutex m;  // a cut never reaches a socket of a call that has ended
    bool active = true;

    void cutNow() {
        std::lock_guard l(m);
        if (!active) return;
        active = false;
        // The library's blocked read or write returns at once, as on a link the peer closed.
        const std::vector<int> targets = fds.empty() ? peer::connectedTo(server, before) : fds;
        for (const int fd : targets) ::shutdown(fd, SHUT_RDWR);
    }
};

namespace {

// The one thread that asks the servers of every watched call, started with the first call.
class Watchdog {
public:
    static Watchdog& instance() {
        static Watchdog* w = new Watchdog;  // lives until the process ends, as its thread does
        return *w;
    }
    void add(const std::shared_ptr<Watched>& w) {
        std::lock_guard l(m_);
        calls_.push_back(w);
    }
    void remove(const std::shared_ptr<Watched>& w) {
        std::lock_guard l(m_);
        calls_.erase(std::remove(calls_.begin(), calls_.end(), w), calls_.end());
    }
    void wake() { cv_.notify_one(); }

private:
    Watchdog() {
        std::thread([this] { loop(); }).detach();
    }
    void loop() {
        for (;;) {
            std::vector<std::shared_ptr<Watched>> calls;
            {
                std::unique_lock l(m_);
                cv_.wait_for(l, std::chrono::milliseconds(250));
                calls = calls_;
            }
            const auto now = std::chrono::steady_clock::now();
            const auto deadPeer = std::chrono::seconds(peer::deadPeerSeconds());
            for (const auto& w : calls) {
                if (w->cutAsked) {
                    w->cutNow();
                    continue;
                }
                if (now - w->start < AskAfter) continue;
                // Asked at most every half second per call; each question waits up to a second.
                auto& last = asked_[w.get()];
                if (now - last < std::chrono::milliseconds(500)) continue;
                last = now;
                if (peer::answers(w->server, 1000)) {
                    w->silentMs = 0;
                    lastAnswer_[w.get()] = std::chrono::steady_clock::now();
                    continue;
                }
                const auto since = lastAnswer_.count(w.get()) ? lastAnswer_[w.get()] : w->start;
                const auto silent = std::chrono::steady_clock::now() - since;
                w->silentMs =
                    std::max<qint64>(1, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - w->start)
                                            .count());
                if (silent >= deadPeer) w->cutNow();
            }
            // Forget the calls that ended.
            for (auto it = asked_.begin(); it != asked_.end();) {
                const bool live = std::any_of(calls.begin(), calls.end(),
                                              [&](const auto& w) { return w.get() == it->first; });
                if (live) {
                    ++it;
                } else {
                    lastAnswer_.erase(it->first);
                    it = asked_.erase(it);
                }
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::shared_ptr<Watched>> calls_;
    // Only the watchdog's thread touches these.
    std::map<const Watched*, std::chrono::steady_clock::time_point> asked_, lastAnswer_;
};

}  // namespace

Call::Call(const peer::Server& server, std::vector<int> fds, std::vector<ino_t> before)
    : w_(std::make_shared<Watched>()) {
    w_->server = server;
    w_->fds = std::move(fds);
    w_->before = std::move(before);
    Watchdog::instance().add(w_);
}

Call::~Call() {
    {
        std::lock_guard l(w_->m);
        w_->active = false;
    }
    Watchdog::instance().remove(w_);
}

std::chrono::milliseconds Call::silence() const {
    return std::chrono::milliseconds(w_->silentMs.load());
}

void Call::cut() {
    w_->cutAsked = true;
    Watchdog::instance().wake();
}

Runner::Runner() : thread_([this] { loop(); }) {}

Runner::~Runner() {
    {
        std::lock_guard l(m_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void Runner::start(std::function<void()> job) {
    std::lock_guard l(m_);
    job_ = std::move(job);
    done_ = false;
    cv_.notify_all();
}

bool Runner::waitFor(std::chrono::milliseconds wait) {
    std::unique_lock l(m_);
    return cv_.wait_for(l, wait, [this] { return done_; });
}

void Runner::loop() {
    std::unique_lock l(m_);
    for (;;) {
        cv_.wait(l, [this] { return stop_ || job_; });
        if (stop_) return;
        std::function<void()> job = std::move(job_);
        job_ = nullptr;
        l.unlock();
        job();
        l.lock();
        done_ = true;
        cv_.notify_all();
    }
}

}  // namespace db::watch
