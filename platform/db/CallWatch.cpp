#include "platform/db/CallWatch.h"

#include <sys/socket.h>

#include <QLoggingCategory>
#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

namespace db::watch {

namespace {
Q_LOGGING_CATEGORY(lcConexao, "corvane.conexao")

QString nameOf(const peer::Server& s) {
    return s.host + QLatin1Char('/') + s.port;
}
}  // namespace

struct Watched {
    peer::Server server;
    std::vector<int> fds;
    std::vector<ino_t> before;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::milliseconds limit{0};  // the caller's CallLimit; zero for none
    std::atomic<qint64> silentMs{0};
    // Only the watchdog's thread touches these: when the server was last asked, and last
    // answered (the call's start until it does); questions left unanswered in a row.
    std::chrono::steady_clock::time_point asked{}, answered = start;
    int unanswered = 0;
    // The server went silent during the call: its limit runs from `answered` whatever the
    // server says afterwards.
    bool held = false;
    std::atomic<bool> cutAsked{false};
    // The server stopped answering during the call (logged as it did, and again at its end).
    std::atomic<bool> stalled{false};
    std::mutex m;  // a cut never reaches a socket of a call that has ended
    bool active = true;
    bool cut = false;  // its link was cut: whatever the call returned, the server never answered

    void cutNow() {
        std::lock_guard l(m);
        if (!active) return;
        active = false;
        cut = true;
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
                if (w->cutAsked || (w->limit.count() > 0 && now - w->start >= w->limit)) {
                    w->cutAsked = true;
                    w->cutNow();
                    continue;
                }
                if (now - w->start < AskAfter) continue;
                // Asked at most every half second per call; each question waits up to a second.
                if (now - w->asked < std::chrono::milliseconds(500)) continue;
                w->asked = now;
                if (peer::answers(w->server, 1000)) {
                    w->silentMs = 0;
                    w->unanswered = 0;
                    // A server that answers again after a silence may be a new one (killed and
                    // started again) behind a forwarder that kept this call's link open: its
                    // answer proves nothing of the link, so the call keeps its limit. One that
                    // only stalled answers the call itself as it goes on.
                    if (!w->held)
                        w->answered = std::chrono::steady_clock::now();
                    else if (std::chrono::steady_clock::now() - w->answered >= deadPeer)
                        w->cutNow();
                    continue;
                }
                const auto after = std::chrono::steady_clock::now();
                // Two in a row: a busy server may let one question wait past its second.
                if (++w->unanswered >= 2) w->held = true;
                if (!w->stalled.exchange(true))
                    qCWarning(lcConexao).noquote()
                        << QStringLiteral(
                               "O servidor do banco de dados %1 não responde; a chamada aguarda.")
                               .arg(nameOf(w->server));
                w->silentMs = std::max<qint64>(
                    1, std::chrono::duration_cast<std::chrono::milliseconds>(after - w->start)
                           .count());
                if (after - w->answered >= deadPeer) w->cutNow();
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::shared_ptr<Watched>> calls_;
};

}  // namespace

int& callsUnderWayHere() {
    thread_local int n = 0;
    return n;
}

std::chrono::milliseconds& callLimitHere() {
    thread_local std::chrono::milliseconds limit{0};
    return limit;
}

namespace {
std::atomic<bool> givenUpFlag{false};
}

void setGivenUp(bool g) {
    givenUpFlag.store(g);
}

bool givenUp() {
    return givenUpFlag.load();
}

bool& quietHere() {
    thread_local bool quiet = false;
    return quiet;
}

Call::Call(const peer::Server& server, std::vector<int> fds, std::vector<ino_t> before)
    : w_(std::make_shared<Watched>()), failing_(std::uncaught_exceptions()) {
    w_->server = server;
    w_->fds = std::move(fds);
    w_->before = std::move(before);
    w_->limit = callLimitHere();
    Watchdog::instance().add(w_);
}

Call::~Call() {
    bool cut;
    {
        std::lock_guard l(w_->m);
        w_->active = false;
        cut = w_->cut;
    }
    Watchdog::instance().remove(w_);
    // A wait that ended well leaves its line too: the log tells a stall from a lost server.
    if (!w_->stalled && !w_->cutAsked) return;
    const qint64 s = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::steady_clock::now() - w_->start)
                         .count();
    // A call whose link was cut may still return as if done (a detach takes a closed link for
    // an end): the server never answered it.
    if (std::uncaught_exceptions() > failing_ || cut)
        qCWarning(lcConexao).noquote()
            << QStringLiteral(
                   "A chamada ao servidor do banco de dados %1 terminou sem resposta depois de "
                   "%2 s%3.")
                   .arg(nameOf(w_->server))
                   .arg(s)
                   .arg(w_->cutAsked ? QStringLiteral(" (interrompida)") : QString());
    else
        qCInfo(lcConexao).noquote()
            << QStringLiteral("O servidor do banco de dados %1 voltou a responder depois de %2 s.")
                   .arg(nameOf(w_->server))
                   .arg(s);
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

namespace db {

CallLimit::CallLimit(std::chrono::milliseconds limit)
    : before_(std::exchange(watch::callLimitHere(), limit)) {}

CallLimit::~CallLimit() {
    watch::callLimitHere() = before_;
}

QuietCalls::QuietCalls() : before_(std::exchange(watch::quietHere(), true)) {}

QuietCalls::~QuietCalls() {
    watch::quietHere() = before_;
}

}  // namespace db
