#pragma once
#include <sys/types.h>

#include <chrono>

namespace test {

// Every test runs under a time limit of its own: past it, the process names the test, kills the
// children it started and ends, so a hang fails in seconds instead of at the runner's time-out.
void InstalaVigia(std::chrono::seconds padrao);

// The running test's limit from now on; tests that kill children set a few times their length.
void LimiteDeTempo(std::chrono::seconds limite);

// Children the vigil kills with the process, so none is left running after a time-out.
void RegistraFilho(pid_t pid);
void EsqueceFilho(pid_t pid);

}  // namespace test
