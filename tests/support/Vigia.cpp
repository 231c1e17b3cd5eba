/*
 * Shares one mutex-guarded Estado between a googletest listener and a detached thread that ends
 * the process when a test outlives its deadline. The listener sets the test's name and deadline at
 * its start and clears the name at its end; the thread sleeps on the condition variable between
 * these changes. InstalaVigia has to be called before the tests run, or no deadline is set for
 * them.
 */
#include "tests/support/Vigia.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace test {
namespace {

using Relogio = std::chrono::steady_clock;

struct Estado {
    std::mutex m;
    std::condition_variable cv;
    std::chrono::seconds padrao{0};
    std::string teste;  // empty between tests
    Relogio::time_point prazo;
    std::chrono::seconds limite{0};
    std::set<pid_t> filhos;
};

// Never destroyed: the vigil's thread waits on it until the process ends.
Estado& estado() {
    static Estado* e = new Estado;
    return *e;
}

// Runs with the mutex held, so filhos cannot change during the loop. _Exit skips atexit handlers
// and stream flushing, hence the kills and the fflush before it.
[[noreturn]] void esgotou(Estado& e) {
    std::fprintf(stderr,
                 "\n[ LIMITE   ] %s passou de %lld s sem terminar: o processo é encerrado\n",
                 e.teste.c_str(), static_cast<long long>(e.limite.count()));
    for (const pid_t p : e.filhos) ::kill(p, SIGKILL);
    std::fflush(nullptr);
    std::_Exit(124);
}

class Ouvinte : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& t) override {
        Estado& e = estado();
        std::lock_guard l(e.m);
        e.teste = std::string(t.test_suite_name()) + "." + t.name();
        e.limite = e.padrao;
        e.prazo = Relogio::now() + e.limite;
        e.cv.notify_all();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        Estado& e = estado();
        std::lock_guard l(e.m);
        // No notification is needed: at the old deadline the thread finds the name empty and goes
        // back to waiting.
        e.teste.clear();
    }
};

}  // namespace

void InstalaVigia(std::chrono::seconds padrao) {
    Estado& e = estado();
    e.padrao = padrao;
    testing::UnitTest::GetInstance()->listeners().Append(new Ouvinte);
    std::thread([&e] {
        std::unique_lock l(e.m);
        for (;;) {
            // The deadline is read again after a time-out, since LimiteDeTempo may have moved it
            // during the wait.
            if (e.teste.empty())
                e.cv.wait(l);
            else if (e.cv.wait_until(l, e.prazo) == std::cv_status::timeout && !e.teste.empty() &&
                     Relogio::now() >= e.prazo)
                esgotou(e);
        }
    }).detach();
}

void LimiteDeTempo(std::chrono::seconds limite) {
    Estado& e = estado();
    std::lock_guard l(e.m);
    e.limite = limite;
    // Counted from this call, not from the test's start: 30 s set 50 s into a test runs out at 80
    // s.
    e.prazo = Relogio::now() + limite;
    e.cv.notify_all();
}

void RegistraFilho(pid_t pid) {
    Estado& e = estado();
    std::lock_guard l(e.m);
    e.filhos.insert(pid);
}

void EsqueceFilho(pid_t pid) {
    Estado& e = estado();
    std::lock_guard l(e.m);
    e.filhos.erase(pid);
}

}  // namespace test
