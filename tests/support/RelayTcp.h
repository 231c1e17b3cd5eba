#pragma once
#include <thread>

namespace test {

// Stands between the program and the loopback server: "stopping" it drops every connection and
// refuses new ones, as a stopped server does, without disturbing the server other tests use.
class RelayTcp {
public:
    explicit RelayTcp(int portaServidor) : destino_(portaServidor) {}
    ~RelayTcp() { para(); }
    RelayTcp(const RelayTcp&) = delete;
    RelayTcp& operator=(const RelayTcp&) = delete;

    int porta() const { return porta_; }  // the same port again after a stop
    bool inicia();
    void para();

private:
    void executa();

    int destino_, porta_ = 0, escuta_ = -1, sinal_[2] = {-1, -1};
    std::thread fio_;
};

}  // namespace test
