#pragma once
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

// Connects to the server's port, without the client library, and closes at once: 0 when it
// answered within `seconds`, or the system's error (ETIMEDOUT, ECONNREFUSED, ...). 0 also when
// the name does not resolve, which the library reports in its own words.
int reach(const Server& server, int seconds);

// The inode of every socket the process holds now.
std::vector<ino_t> sockets();

// Sets the probes and the time-out on each socket connected to `server` that is not among
// `before`; returns how many it set.
int guard(const Server& server, const std::vector<ino_t>& before, int seconds);

}  // namespace db::peer
