#pragma once
#include <utility>

#include "platform/db/Transaction.h"

namespace test {

// Calls the program's writers as its forms do: in one save on `c`, whose result it gives.
template <class F>
decltype(auto) Grava(F&& f, db::Connection& c = db::Connection::instance()) {
    return db::transact(c, std::forward<F>(f));
}

}  // namespace test
