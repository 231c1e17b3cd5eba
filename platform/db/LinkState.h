#pragma once
#include <functional>

class QObject;

namespace db {

class Connection;

// What the program knows of a connection's link to the server.
enum class LinkState {
    Up,               // open, or closed without having been lost
    Lost,             // it died under a call, or a reopen could not reach the server
    PasswordRefused,  // a reopen was refused for its password (Connection::passwordRefused)
};

// Tells `told` each change of the link's state, in order: a call found it lost, a reopen was
// refused for its password or found no server, an open succeeded. Told from the event loop of
// `context`'s thread once the call that changed it has returned (never inside a call), while
// `context` lives.
void watchLinkState(Connection& c, QObject* context, std::function<void(LinkState)> told);

}  // namespace db
