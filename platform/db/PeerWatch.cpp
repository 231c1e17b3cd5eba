#include "platform/db/PeerWatch.h"

#include <dirent.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

namespace db::peer {

std::optional<Server> serverOf(const QString& database) {
    static const QRegularExpression url(
        QStringLiteral(R"(^inet[46]?://(\[[^\]]+\]|[^/:]+)(?::([^/]+))?/)"),
        QRegularExpression::CaseInsensitiveOption);
    // A one-letter "host" is a Windows drive; a path with '/' before the ':' is a local file.
    static const QRegularExpression classic(
        QStringLiteral(R"(^(\[[^\]]+\]|[^/:\\\[]{2,})(?:/([^:]+))?:)"));
    QRegularExpressionMatch m = url.match(database);
    if (!m.hasMatch()) m = classic.match(database);
    if (!m.hasMatch()) return std::nullopt;
    Server s;
    s.host = m.captured(1);
    if (s.host.startsWith(u'[')) s.host = s.host.mid(1, s.host.size() - 2);
    s.port = m.captured(2).isEmpty() ? QStringLiteral("3050") : m.captured(2);
    s.path = database.mid(m.capturedEnd(0));
    return s;
}

int deadPeerSeconds() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("CORVANE_DB_DEAD_PEER_SECONDS", &ok);
    return ok && n > 0 ? n : 30;
}

int connectSeconds() {
    return std::min(3, deadPeerSeconds());
}

namespace {

std::atomic<Lookup> lookupFunction{&::getaddrinfo};

// One lookup, shared by the caller and the thread that runs it, so a caller that stops waiting
// leaves the result to whichever of the two lets go last.
struct Pending {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    addrinfo* list = nullptr;
    ~Pending() {
        if (list) ::freeaddrinfo(list);
    }
};

// The addresses of `server`, looked up within `seconds`; empty when the name does not resolve
// or its lookup did not finish in time (timedOut).
class Addresses {
public:
    Addresses(const Server& server, int seconds) : pending_(std::make_shared<Pending>()) {
        std::thread([p = pending_, host = server.host.toUtf8(), port = server.port.toUtf8(),
                     lookup = lookupFunction.load()] {
            addrinfo hints{};
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* list = nullptr;
            if (lookup(host.constData(), port.constData(), &hints, &list) != 0) list = nullptr;
            std::lock_guard l(p->m);
            p->list = list;
            p->done = true;
            p->cv.notify_all();
        }).detach();
        std::unique_lock l(pending_->m);
        timedOut_ = !pending_->cv.wait_for(l, std::chrono::seconds(seconds),
                                           [this] { return pending_->done; });
        if (!timedOut_) list = pending_->list;
    }
    const addrinfo* list = nullptr;
    bool timedOut() const { return timedOut_; }

private:
    std::shared_ptr<Pending> pending_;
    bool timedOut_ = false;
};

}  // namespace

void setLookup(Lookup lookup) {
    lookupFunction = lookup ? lookup : &::getaddrinfo;
}

int reach(const Server& server, int seconds) {
    const Addresses addresses(server, seconds);
    if (addresses.timedOut()) return LookupTimedOut;
    if (!addresses.list) return 0;
    // Every address at once (a name may give IPv6 and IPv4): the first that answers is enough.
    std::vector<pollfd> probes;
    int error = ETIMEDOUT;
    for (const addrinfo* a = addresses.list; a; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            probes.push_back({fd, POLLOUT, 0});
            continue;
        }
        error = rc == 0 ? 0 : errno;
        ::close(fd);
        if (error == 0) break;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::size_t pending = probes.size();
    while (error != 0 && pending > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            error = ETIMEDOUT;
            break;
        }
        if (::poll(probes.data(), probes.size(), int(left)) < 0 && errno != EINTR) break;
        for (pollfd& p : probes) {
            if (p.fd < 0 || !p.revents) continue;
            int soError = 0;
            socklen_t n = sizeof soError;
            ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &soError, &n);
            error = soError;
            ::close(p.fd);
            p.fd = -1;  // poll skips it
            --pending;
            if (error == 0) break;
        }
    }
    for (const pollfd& p : probes)
        if (p.fd >= 0) ::close(p.fd);
    return error;
}

namespace {

// Calls `f(fd, inode)` for each socket descriptor of the process.
template <class F>
void eachSocket(F f) {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st {};
        const int fd = std::atoi(e->d_name);
        if (e->d_name[0] != '.' && ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode)) f(fd, st.st_ino);
    }
    ::closedir(dir);
}

}  // namespace

std::vector<ino_t> sockets() {
    std::vector<ino_t> out;
    eachSocket([&](int, ino_t ino) { out.push_back(ino); });
    return out;
}

namespace {

bool sameAddress(const sockaddr_storage& a, const addrinfo* b) {
    if (a.ss_family != b->ai_family) return false;
    if (a.ss_family == AF_INET) {
        const auto& x = reinterpret_cast<const sockaddr_in&>(a);
        const auto* y = reinterpret_cast<const sockaddr_in*>(b->ai_addr);
        return x.sin_port == y->sin_port && x.sin_addr.s_addr == y->sin_addr.s_addr;
    }
    const auto& x = reinterpret_cast<const sockaddr_in6&>(a);
    const auto* y = reinterpret_cast<const sockaddr_in6*>(b->ai_addr);
    return x.sin6_port == y->sin6_port &&
           std::memcmp(&x.sin6_addr, &y->sin6_addr, sizeof x.sin6_addr) == 0;
}

}  // namespace

std::vector<int> connectedTo(const Server& server, const std::vector<ino_t>& before) {
    const Addresses addresses(server, connectSeconds());
    std::vector<int> out;
    if (!addresses.list) return out;
    eachSocket([&](int fd, ino_t ino) {
        if (std::find(before.begin(), before.end(), ino) != before.end()) return;
        sockaddr_storage peer{};
        socklen_t n = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &n) != 0) return;
        for (const addrinfo* a = addresses.list; a; a = a->ai_next)
            if (sameAddress(peer, a)) {
                out.push_back(fd);
                return;
            }
    });
    return out;
}

int guard(const Server& server, const std::vector<ino_t>& before, int seconds,
          std::vector<int>* fds) {
    // Probes start after a third of the time; the user time-out ends the call at `seconds`
    // whether data is waiting for an acknowledgement or only the probes go unanswered.
    const int idle = std::max(1, seconds / 3), interval = std::max(1, seconds / 6), count = 4,
              on = 1;
    const unsigned timeoutMs = unsigned(seconds) * 1000u;
    int set = 0;
    const std::vector<int> found = connectedTo(server, before);
    for (const int fd : found) {
        ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
        if (::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeoutMs, sizeof timeoutMs) == 0)
            ++set;
    }
    if (fds) *fds = found;
    return set;
}

namespace {

// Waits for `events` on `fd` until `end`; false on time-out.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point end) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, int(left));
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) return false;
    }
}

}  // namespace

namespace {

// The opening packet of the engine's wire protocol (op_connect), in XDR: an attach offering only
// protocol 10 with no user, which a server refuses at once (op_reject) and then closes; a newer
// one may accept it instead. Either reply comes from the server's own process: a forwarder in
// the way (a tunnel, a VPN's port forward) accepts connections for a hung server, but only the
// server can answer this.
constexpr std::int32_t OpConnect = 1, OpAttach = 19, ConnectVersion2 = 2, ArchGeneric = 1,
                       Protocol10 = 10, PtypeRpc = 2, PtypeBatchSend = 3;
constexpr std::int32_t Replies[] = {3 /* op_accept */, 4 /* op_reject */, 9 /* op_response */,
                                    94 /* op_accept_data */, 98 /* op_cond_accept */};

std::vector<unsigned char> connectPacket() {
    std::vector<unsigned char> out;
    for (const std::int32_t v : {OpConnect, OpAttach, ConnectVersion2, ArchGeneric,
                                 0 /* empty file name */, 1 /* one protocol */, 0 /* no user */,
                                 Protocol10, ArchGeneric, PtypeRpc, PtypeBatchSend, 1 /* weight */})
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<unsigned char>(v >> shift));
    return out;
}

// Whether the server behind `fd` (connected) replies to the packet above before `end`.
bool replies(int fd, std::chrono::steady_clock::time_point end) {
    static const std::vector<unsigned char> packet = connectPacket();
    if (::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) != ssize_t(packet.size()))
        return false;
    unsigned char reply[4];
    std::size_t got = 0;
    while (got < sizeof reply) {
        if (!waitFor(fd, POLLIN, end)) return false;
        const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            return false;  // closed without a word: a forwarder giving up, not the server
        }
        got += std::size_t(n);
    }
    // A server that accepted waits for more: it is left with a plain end of stream, without
    // unread bytes that would make this end reset the connection.
    for (unsigned char rest[256]; ::recv(fd, rest, sizeof rest, MSG_DONTWAIT) > 0;) {
    }
    ::shutdown(fd, SHUT_WR);
    const std::int32_t op =
        std::int32_t(std::uint32_t(reply[0]) << 24 | std::uint32_t(reply[1]) << 16 |
                     std::uint32_t(reply[2]) << 8 | reply[3]);
    return std::find(std::begin(Replies), std::end(Replies), op) != std::end(Replies);
}

}  // namespace

bool answers(const Server& server, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    const Addresses addresses(server, std::max(1, milliseconds / 1000));
    if (addresses.timedOut() || !addresses.list) return false;
    for (const addrinfo* a = addresses.list; a; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        bool answered = false;
        const int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc == 0 || (errno == EINPROGRESS && waitFor(fd, POLLOUT, end))) {
            int soError = 0;
            socklen_t n = sizeof soError;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &n);
            answered = soError == 0 && replies(fd, end);
        }
        ::close(fd);
        if (answered) return true;
    }
    return false;
}

}  // namespace db::peer
