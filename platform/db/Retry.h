#pragma once
#include <chrono>

#include "platform/db/Connection.h"

namespace db {

// Runs a statement that takes a row lock again while it loses the row to a transaction that
// committed meanwhile. Each loss means another writer made progress, so only a flood of writers
// keeps it here. The limit is time, not turns: on a busy machine the writer that just committed
// can take the row again before the waiting one is even scheduled, many turns in a row.
template <class F>
decltype(auto) retryOnUpdateConflict(F&& run,
                                     std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        try {
            return run();
        } catch (const Error& e) {
            if (!e.isUpdateConflict() || std::chrono::steady_clock::now() >= end) throw;
        }
    }
}

}  // namespace db
