#pragma once
#include <netdb.h>
#include <sys/types.h>

#include <QString>
#include <optional>
#include <vector>

// The client library offers no time-out for a server that goes silent (a pulled cable, a dropped
// Wi-Fi): Linux would take about fifteen minutes to give up on it. These routines find the
// library's socket to the server after an attach and give it keep-alive probes and a user
// time-out, on that socket only.
namespace db::peer {

struct Server {
    QString host;
    QString port;  // number or service name
    QString path;  // the file on the server, as written
};

// The server a database string names ("host:/path", "host/3051:/path", "inet://host:3051/path"),
// or nothing for a local file (the embedded engine has no socket).
std::optional<Server> serverOf(const QString& database);

// Seconds after which a silent server fails the pending call: CORVANE_DB_DEAD_PEER_SECONDS, or 30.
int deadPeerSeconds();

// How long an attach waits for the server's port to answer: 3 s, or the dead-peer seconds when
// lower. The client library's own connect would wait over two minutes on a silent link, while
// the main window retries every few seconds on the user's thread.
int connectSeconds();

// reach() when the server's name was not looked up within the time: a name server that does
// not answer would hold the library's own lookup, which has no limit.
inline constexpr int LookupTimedOut = -1;

// Looks the server's name up and connects to its port, without the client library, and closes at
// once: 0 when it answered, each within `seconds`; LookupTimedOut; or the system's error
// (ETIMEDOUT, ECONNREFUSED, ...). 0 also when the name does not resolve, which the library
// reports in its own words.
int reach(const Server& server, int seconds);

// The inode of every socket the process holds now.
std::vector<ino_t> sockets();

// Sets the probes and the time-out on each socket connected to `server` that is not among
// `before`; returns how many it set (none when the name's lookup takes over connectSeconds()).
// `fds` receives their descriptors.
int guard(const Server& server, const std::vector<ino_t>& before, int seconds,
          std::vector<int>* fds = nullptr);

// Every socket of the process connected to `server` that is not among `before`.
std::vector<int> connectedTo(const Server& server, const std::vector<ino_t>& before);

// Whether the server's process still answers, within `milliseconds`: it is sent the opening
// packet of an attach, which a live server replies to at once. A stopped or hung server on a
// live machine never replies, though its kernel still accepts the connection and acknowledges
// every byte (so the probes and the time-out above never fire), and so does a forwarder (a
// tunnel, a VPN's port forward) standing for it.
bool answers(const Server& server, int milliseconds);

// Tests put a name server that never answers in place of the system's lookup; nullptr restores
// it. The signature is getaddrinfo's.
using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
void setLookup(Lookup lookup);

}  // namespace db::peer
