#pragma once
// A display of the test program's own: Xvfb with a window manager (openbox), started before the
// application and ended with the process however it ends, so parallel test programs never share
// one; and a keyboard that types through the window system (XTest), as a scanner types.
#include <QPoint>
#include <QRect>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace test {

// Empty once the program's own display and its window manager are up; else why not, for each
// test to fail with.
QString falhaDaTela();

// Types through the window system into the window that has its focus, on a thread of its own, so
// the keys arrive while the clerk's thread is busy (inside a server call) as a real keyboard's
// do. A script is characters typed as they are, and named keys in braces: "{F3}", "{Return}",
// "{Tab}", "{Escape}", "{Alt+c}", "{Shift+Tab}"; "{300ms}" pauses; "{Clique:X,Y}" clicks the left
// button at that point of the screen, as the clerk's mouse does. Keys are `intervalo` apart.
class Teclado {
public:
    Teclado();
    ~Teclado();
    Teclado(const Teclado&) = delete;
    Teclado& operator=(const Teclado&) = delete;

    // Queued behind what is still being typed; returns at once.
    void digita(const QString& roteiro,
                std::chrono::milliseconds intervalo = std::chrono::milliseconds(6));
    // The script's click at `ponto` (the screen's coordinates).
    static QString clique(QPoint ponto);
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

// The screen as the window server stacks it. Each top-level window the window manager shows
// lies in a frame of its own, a child of the root window; the X server keeps those children in
// stacking order, bottom to top.
// The frames on the screen, bottom to top (the window manager's own windows left out).
std::vector<unsigned long> pilhaDaTela();
// The root's child that holds `janela` (its frame), 0 when none does.
unsigned long molduraDe(unsigned long janela);

// A window of another program: an X client of the test's own, opened at `area` of the screen,
// painted in one colour, and asked to the front as the clerk asks from a taskbar.
class OutroPrograma {
public:
    explicit OutroPrograma(const QRect& area);
    ~OutroPrograma();
    OutroPrograma(const OutroPrograma&) = delete;
    OutroPrograma& operator=(const OutroPrograma&) = delete;

    unsigned long janela() const { return janela_; }
    // Asks the window manager to activate it, as a user's request: the window manager's
    // focus-stealing prevention may have left it behind the program the clerk typed in.
    void trazParaFrente();
    // Whether the window manager shows it above every other frame of the screen.
    bool naFrente() const;
    // Whether it has the keyboard (the window manager gave it the focus).
    bool temFoco() const;

private:
    void* tela_ = nullptr;  // its own connection (Display*)
    unsigned long janela_ = 0;
};

}  // namespace test
