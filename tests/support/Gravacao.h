#pragma once
#include <utility>

#include "platform/db/Transaction.h"

namespace test {

// Calls the program's writers as its forms do: in one save on `c`, whose result it gives.
template <class F>
decltype(auto) Grava(F&& f, db::Connection& c = db::Connection::instance()) {
    return db::transact(c, std::forward<F>(f));
}

// A save a test holds open, the transaction transact() opens without its restart: for a test
// that looks inside it before the commit, or holds its rows as another workstation mid-save. A
// bare db::Transaction lets no program statement through.
class GravacaoAberta : public db::Transaction {
public:
    explicit GravacaoAberta(db::Connection& c = db::Connection::instance())
        : db::Transaction(c, db::Transaction::Save{}) {}
};

}  // namespace test
