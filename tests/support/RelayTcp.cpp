#include "tests/support/RelayTcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace test {
namespace {

sockaddr_in endereco(int porta, const char* ip = "127.0.0.1") {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(porta));
    ::inet_pton(AF_INET, ip, &a.sin_addr);
    return a;
}

// A socket filter that drops every segment before the kernel's TCP sees it: no data, no
// acknowledgement, no answer to a probe or to a connect.
void silencioso(int fd, bool sim) {
    if (!sim) {
        const int nada = 0;  // the kernel wants an int it ignores
        ::setsockopt(fd, SOL_SOCKET, SO_DETACH_FILTER, &nada, sizeof nada);
        return;
    }
    static sock_filter descarta[] = {{BPF_RET | BPF_K, 0, 0, 0}};
    static const sock_fprog programa{1, descarta};
    ::setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &programa, sizeof programa);
}

}  // namespace

bool RelayTcp::inicia() {
    escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int um = 1;
    ::setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a = endereco(porta_);
    if (::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(escuta_, 8) != 0)
        return false;
    socklen_t n = sizeof a;
    ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);  // the same port again after a stop
    ::pipe2(sinal_, O_CLOEXEC);
    fio_ = std::thread([this] { executa(); });
    return true;
}

void RelayTcp::comanda(char c) {
    if (!fio_.joinable()) return;
    const unsigned n = ++pedidos_;
    ::write(sinal_[1], &c, 1);
    while (c != 'x' && feitos_ < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void RelayTcp::para() {
    if (!fio_.joinable()) return;
    comanda('x');
    fio_.join();
    ::close(escuta_);
    ::close(sinal_[0]);
    ::close(sinal_[1]);
}

void RelayTcp::executa() {
    std::vector<std::pair<int, int>> pares;  // client, server
    std::vector<int> seguras;                // clients whose server went, held open
    bool mudo = false;
    for (;;) {
        std::vector<pollfd> fds{{sinal_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
        if (!mudo)
            for (auto [c, s] : pares) fds.push_back({c, POLLIN, 0}), fds.push_back({s, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        // Only the pairs polled above have an entry in `fds`: one accepted below waits for the
        // next poll.
        const size_t polled = mudo ? 0 : pares.size();
        if (fds[0].revents) {
            char c = 'x';
            ::read(sinal_[0], &c, 1);
            if (c == 'x') {
                ++feitos_;  // a later life of the relay counts its commands from here
                break;
            }
            mudo = c == 's';
            silencioso(escuta_, mudo);
            for (auto [cl, sv] : pares) silencioso(cl, mudo), silencioso(sv, mudo);
            ++feitos_;
            continue;
        }
        if (fds[1].revents & POLLIN) {
            const int c = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a = endereco(destino_, enderecoDestino_.c_str());
            if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                // Both ends send each piece at once, as the client library and the server do:
                // otherwise every small answer waits for a delayed acknowledgement.
                const int um = 1;
                ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
                ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
                pares.emplace_back(c, s);
            } else
                ::close(c), ::close(s);
        }
        if (mudo) continue;
        std::vector<std::pair<int, int>> vivos;
        for (size_t i = 0; i < pares.size(); ++i) {
            if (i >= polled) {
                vivos.push_back(pares[i]);
                continue;
            }
            auto [c, s] = pares[i];
            bool vivo = true, servidorFoi = false;
            for (auto [de, para] : {std::pair{c, s}, std::pair{s, c}}) {
                const pollfd& f = fds[2 + 2 * i + (de == c ? 0 : 1)];
                if (!(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buf[65536];
                const ssize_t lidos = ::read(de, buf, sizeof buf);
                if (lidos <= 0 && de == s) servidorFoi = true;
                if (lidos <= 0 || ::send(para, buf, size_t(lidos), MSG_NOSIGNAL) != lidos)
                    vivo = false;
            }
            if (vivo)
                vivos.emplace_back(c, s);
            else if (servidorFoi && seguraEstacao_)
                ::close(s), seguras.push_back(c);
            else
                ::close(c), ::close(s);
        }
        pares = std::move(vivos);
    }
    for (auto [c, s] : pares) ::close(c), ::close(s);
    for (const int c : seguras) ::close(c);
}

}  // namespace test
