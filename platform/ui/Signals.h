#pragma once

namespace ui {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C) end the event loop cleanly. They are blocked in
// every thread and read from a descriptor instead: the embedded database engine's threads must
// never be interrupted by them, or its shutdown spins forever. Call before any thread exists
// (first thing in main), then quitOnTerminationSignals() once the application object exists.
void blockTerminationSignals();
void quitOnTerminationSignals();

}  // namespace ui
