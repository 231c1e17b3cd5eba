#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace test {

// Stands between the program and the loopback server: "stopping" it drops every connection and
// refuses new ones, as a stopped server does, without disturbing the server other tests use.
// "Silencing" it is a pulled cable: both sides stay open, but nothing more is forwarded and the
// kernel discards what arrives, so neither end gets an acknowledgement or a probe answered; new
// connections get no answer either. "Resuming" forwards again.
class RelayTcp {
public:
    // The server on loopback, or at `endereco` (an IPv4 address).
    explicit RelayTcp(int portaServidor, const char* endereco = "127.0.0.1")
        : destino_(portaServidor), enderecoDestino_(endereco) {}
    ~RelayTcp() { para(); }
    RelayTcp(const RelayTcp&) = delete;
    RelayTcp& operator=(const RelayTcp&) = delete;

    int porta() const { return porta_; }  // the same port again after a stop
    // A forwarder that keeps the workstation's side of a link open, silent, after the server's
    // side ended (some port forwards do): the workstation's call on it never comes back, while
    // new links reach the server. Set before inicia().
    void seguraEstacao() { seguraEstacao_ = true; }
    bool inicia();
    void para();
    void silencia() { comanda('s'); }
    void retoma() { comanda('r'); }

private:
    void executa();
    void comanda(char c);

    int destino_, porta_ = 0, escuta_ = -1, sinal_[2] = {-1, -1};
    bool seguraEstacao_ = false;
    std::string enderecoDestino_;
    std::atomic<unsigned> pedidos_{0}, feitos_{0};  // silence and resume take effect on return
    std::thread fio_;
};

}  // namespace test
