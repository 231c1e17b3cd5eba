#pragma once
// A display of the test program's own: Xvfb with a window manager (openbox), started before the
// application and ended with the process however it ends, so parallel test programs never share
// one; and a keyboard that types through the window system (XTest), as a scanner types.
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace test {

// Empty once the program's own display and its window manager are up; else why not, for each
// test to fail with.
QString falhaDaTela();

// Types through the window system into the window that has its focus, on a thread of its own, so
// the keys arrive while the clerk's thread is busy (inside a server call) as a real keyboard's
// do. A script is characters typed as they are, and named keys in braces: "{F3}", "{Return}",
// "{Tab}", "{Escape}", "{Alt+c}", "{Shift+Tab}"; "{300ms}" pauses. Keys are `intervalo` apart.
class Teclado {
public:
    Teclado();
    ~Teclado();
    Teclado(const Teclado&) = delete;
    Teclado& operator=(const Teclado&) = delete;

    // Queued behind what is still being typed; returns at once.
    void digita(const QString& roteiro,
                std::chrono::milliseconds intervalo = std::chrono::milliseconds(6));
    // Everything queued has reached the X server.
    bool terminou();
    // Waits, the event loop running, until everything queued was typed and the application has
    // read it from the display (`ms` at most).
    bool espera(int ms = 30000);

private:
    void executa();

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::pair<QString, std::chrono::milliseconds>> fila_;
    bool ocupado_ = false, fim_ = false;
    std::atomic<bool> parar_{false};
    std::thread fio_;
};

}  // namespace test
