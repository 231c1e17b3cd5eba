/*
 * Starts a private Xvfb and openbox for the test program, types and clicks into that display
 * through XTest, and inspects how its windows are stacked and focused. preparaTela, registered
 * during static initialisation, opens the display and exports DISPLAY; the code below it then
 * connects with XOpenDisplay(nullptr) and so reaches that server. A failure is kept as text in
 * falha(), for tests to read through falhaDaTela(). Teclado feeds its queue to a thread with its
 * own connection, and OutroPrograma acts as a second X client.
 */
#include "tests/support/x/TelaX.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "tests/support/Preparo.h"
#include "tests/support/Vigia.h"

// Last: Xlib defines names (None, Bool, Status) that Qt's headers use.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace test {
namespace {

// Built at the first call, so it can be used whatever the order in which static objects of the
// program are initialised.
QString& falha() {
    static QString f;
    return f;
}

std::vector<pid_t>& filhos() {
    static std::vector<pid_t> f;
    return f;
}

// Asked to end first, so Xvfb removes its socket and lock (a user who is not their owner could
// never take that display number again); killed if it does not within seconds.
void encerraFilhos() {
    // Newest first: openbox goes before the Xvfb it is connected to.
    for (auto it = filhos().rbegin(); it != filhos().rend(); ++it) {
        ::kill(*it, SIGTERM);
        bool fim = false;
        // Up to 500 tries 10 ms apart, about 5 s for each child. waitpid returns the pid once the
        // child has ended, and reaps it in the same call.
        for (int i = 0; i < 500 && !(fim = ::waitpid(*it, nullptr, WNOHANG) == *it); ++i)
            ::usleep(10000);
        if (!fim) {
            ::kill(*it, SIGKILL);
            ::waitpid(*it, nullptr, 0);
        }
    }
    // Emptied so that the atexit call finds nothing to do after preparaTela has already ended the
    // children on a failure.
    filhos().clear();
}

// A child that dies with this process however it ends (a crash, a time-out's kill included):
// the kernel kills it when the thread that started it, the main one, is gone.
pid_t inicia(const QString& programa, const std::vector<QByteArray>& argumentos, int manter) {
    const QByteArray caminho = QStandardPaths::findExecutable(programa).toLocal8Bit();
    if (caminho.isEmpty()) return -1;
    // Built before the fork: other threads may hold the allocator's lock at that moment, and the
    // child has to reach execv without allocating. The pointers borrow from `caminho` and
    // `argumentos`, which outlive the call to execv.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(caminho.constData()));
    for (const QByteArray& a : argumentos) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    // Taken before the fork for the child to compare. If the parent dies before prctl takes effect
    // no signal will come, but getppid() has changed and the child leaves by itself.
    const pid_t pai = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != pai) ::_exit(127);
        ::setpgid(0, 0);  // the terminal's Ctrl+C reaches the test, which takes them along
        const int nulo = ::open("/dev/null", O_RDWR);
        ::dup2(nulo, 0);
        ::dup2(nulo, 1);  // their chatter stays out of the test's output, errors stay in
        // Descriptors inherited from the test are closed except `manter`, the pipe end on which
        // Xvfb reports its display number; openbox passes -1 and keeps none of them.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != manter) ::close(fd);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid > 0) {
        // Noted twice for two ways of ending: encerraFilhos covers a normal exit, and the vigil
        // covers a time-out, where atexit handlers do not run.
        filhos().push_back(pid);
        RegistraFilho(pid);
    }
    return pid;
}

// True once the root window carries the property with exactly one window in it, which a window
// manager following the EWMH convention sets when it takes over the screen.
bool gerenciadorNoAr(Display* d) {
    const Atom atomo = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom tipo = None;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* dados = nullptr;
    const bool tem = XGetWindowProperty(d, DefaultRootWindow(d), atomo, 0, 1, False, XA_WINDOW,
                                        &tipo, &formato, &n, &resto, &dados) == Success &&
                     tipo == XA_WINDOW && n == 1;
    if (dados) XFree(dados);
    return tem;
}

// Xvfb on a display number it picks itself (free, whatever else runs), then openbox on it; both
// waited for by what they show, never by a time.
QString abreTela() {
    int canal[2];
    if (::pipe(canal) != 0) return QStringLiteral("pipe() falhou");
    // -noreset keeps the server from resetting when its last client disconnects, which matters
    // because connections are opened and closed repeatedly here.
    const pid_t x = inicia(QStringLiteral("Xvfb"),
                           {"-displayfd", QByteArray::number(canal[1]), "-screen", "0",
                            "1366x768x24", "-nolisten", "tcp", "-noreset"},
                           canal[1]);
    ::close(canal[1]);
    if (x < 0) {
        ::close(canal[0]);
        return QStringLiteral(
            "Xvfb não encontrado: os testes do teclado precisam dele e do openbox "
            "(scripts/deps.sh instala os pacotes xvfb e openbox)");
    }
    // Read byte by byte up to the newline: "7\n" gives "7" and the display ":7". The parent's copy
    // of the write end is already closed, so if Xvfb dies first the read meets the end of the pipe
    // and the loop stops with an empty number instead of waiting out the 60 s.
    QByteArray numero;
    pollfd p{canal[0], POLLIN, 0};
    char c;
    while (::poll(&p, 1, 60000) > 0 && ::read(canal[0], &c, 1) == 1 && c != '\n') numero += c;
    ::close(canal[0]);
    if (numero.isEmpty()) return QStringLiteral("o Xvfb não abriu uma tela em 60 s");
    const QByteArray tela = ':' + numero;
    ::setenv("DISPLAY", tela.constData(), 1);
    // Held open across openbox's start, because the wait below asks for the property over this
    // connection.
    Display* d = XOpenDisplay(tela.constData());
    if (!d) return QStringLiteral("a tela %1 do Xvfb não abre").arg(QLatin1String(tela));
    if (inicia(QStringLiteral("openbox"), {"--sm-disable"}, -1) < 0) {
        XCloseDisplay(d);
        return QStringLiteral(
            "openbox não encontrado: os testes do teclado precisam de um gerenciador de janelas "
            "(scripts/deps.sh instala o pacote openbox)");
    }
    bool pronto = false;
    // 6000 tries 10 ms apart make the 60 s that the message names.
    for (int i = 0; i < 6000 && !(pronto = gerenciadorNoAr(d)); ++i) ::usleep(10000);
    XCloseDisplay(d);
    if (!pronto)
        return QStringLiteral("o openbox não subiu em 60 s na tela %1").arg(QLatin1String(tela));
    return {};
}

void preparaTela() {
    // Only this program's display: never the desktop's the test was started from.
    ::unsetenv("WAYLAND_DISPLAY");
    falha() = abreTela();
    if (falha().isEmpty()) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        // Xvfb may be running already, for instance when only openbox was not found.
        encerraFilhos();
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // each test then fails, saying why
        std::fprintf(stderr, "%s\n", qPrintable(falha()));
    }
    // Registered after filhos() was first used on every path above. Exit undoes things in reverse
    // order, so the handler runs while that vector still exists.
    std::atexit(encerraFilhos);
}

// Initialising this constant is what registers preparaTela; nothing reads its value.
[[maybe_unused]] const bool registrado = RegistraPreparo(&preparaTela);

// One step of a script, of three kinds: a click when `clique` is set, a pause when `simbolo` is
// NoSymbol, otherwise a key with its modifiers.
struct Tecla {
    KeySym simbolo;
    std::vector<KeySym> modificadores;
    std::chrono::milliseconds pausa{0};
    std::optional<QPoint> clique;
};

// Turns a script into steps in one pass: "a{Alt+c}{300ms}" gives the key a, the key c with Alt,
// and a pause of 300 ms. Each "{" needs its "}", and a brace cannot be typed as a character.
std::vector<Tecla> teclasDe(const QString& roteiro) {
    std::vector<Tecla> r;
    for (qsizetype i = 0; i < roteiro.size(); ++i) {
        if (roteiro.at(i) != u'{') {
            // For printable Latin-1 characters the X keysym has the same number as the character,
            // so no table is needed.
            r.push_back({static_cast<KeySym>(roteiro.at(i).unicode()), {}});
            continue;
        }
        const qsizetype fim = roteiro.indexOf(u'}', i);
        QString nome = roteiro.mid(i + 1, fim - i - 1);
        i = fim;
        if (nome.startsWith(QLatin1String("Clique:"))) {
            // "{Clique:40,25}" leaves "40,25" after the seven characters of the prefix. A
            // coordinate left out counts as 0.
            const QStringList xy = nome.mid(7).split(u',');
            r.push_back({NoSymbol, {}, {}, QPoint(xy.value(0).toInt(), xy.value(1).toInt())});
            continue;
        }
        if (nome.endsWith(QLatin1String("ms"))) {
            r.push_back({NoSymbol, {}, std::chrono::milliseconds(nome.chopped(2).toInt())});
            continue;
        }
        Tecla t{NoSymbol, {}};
        for (;;) {
            // Peels modifiers from the left: "Shift+Tab" stores Shift and leaves "Tab", where no
            // plus is found and the loop ends. A prefix other than Alt or Shift is taken as
            // Control.
            const qsizetype mais = nome.indexOf(u'+');
            if (mais <= 0) break;
            const QString m = nome.left(mais);
            t.modificadores.push_back(m == u"Alt"     ? XK_Alt_L
                                      : m == u"Shift" ? XK_Shift_L
                                                      : XK_Control_L);
            nome = nome.mid(mais + 1);
        }
        // Names are Xlib's, without the XK_ prefix and with their exact case: "Return", "F3",
        // "Escape".
        t.simbolo = XStringToKeysym(nome.toLatin1().constData());
        r.push_back(t);
    }
    return r;
}

void envia(Display* d, const Tecla& t, std::chrono::milliseconds intervalo) {
    // Tested before the pause, since a click's step carries NoSymbol too.
    if (t.clique) {
        // The pointer moves first because a button event has no position of its own; -1 means the
        // screen the pointer is on.
        XTestFakeMotionEvent(d, -1, t.clique->x(), t.clique->y(), CurrentTime);
        XTestFakeButtonEvent(d, Button1, True, CurrentTime);
        XTestFakeButtonEvent(d, Button1, False, CurrentTime);
        XFlush(d);
        std::this_thread::sleep_for(intervalo);
        return;
    }
    if (t.simbolo == NoSymbol) {
        std::this_thread::sleep_for(t.pausa);
        return;
    }
    // Zero when no key of the layout gives the symbol. For "A" the key's plain level gives "a" and
    // its shifted level "A", so Shift is added below; for "a" the plain level matches and nothing
    // is added.
    const KeyCode k = XKeysymToKeycode(d, t.simbolo);
    std::vector<KeySym> mods = t.modificadores;
    // A character the key gives only with Shift (capitals, most signs) is typed with it.
    if (k && XkbKeycodeToKeysym(d, k, 0, 0) != t.simbolo &&
        XkbKeycodeToKeysym(d, k, 0, 1) == t.simbolo)
        mods.push_back(XK_Shift_L);
    if (!k) {
        std::fprintf(stderr, "tecla sem código no teclado do Xvfb: %lu\n", t.simbolo);
        return;
    }
    // Modifiers go down in order, then the key, and come up in reverse. A modifier left down would
    // alter the keys typed after it, as the server keeps its state between steps.
    for (const KeySym m : mods) XTestFakeKeyEvent(d, XKeysymToKeycode(d, m), True, CurrentTime);
    XTestFakeKeyEvent(d, k, True, CurrentTime);
    XTestFakeKeyEvent(d, k, False, CurrentTime);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, *it), False, CurrentTime);
    // Xlib buffers requests; without the flush several keys could leave together and the interval
    // would not separate them.
    XFlush(d);
    std::this_thread::sleep_for(intervalo);
}

}  // namespace

QString falhaDaTela() {
    return falha();
}

// The thread starts running executa at once, which is safe to do because fio_ is declared last in
// the class: the mutex, queue and flags it uses are built before it.
Teclado::Teclado() : fio_([this] { executa(); }) {}

Teclado::~Teclado() {
    {
        // Set under the lock so the thread cannot miss it between testing its condition and going
        // to sleep. parar_ is atomic instead, because it is read between keys with the lock
        // released.
        std::lock_guard l(m_);
        fim_ = true;
    }
    parar_ = true;
    cv_.notify_all();
    fio_.join();
}

void Teclado::digita(const QString& roteiro, std::chrono::milliseconds intervalo) {
    {
        std::lock_guard l(m_);
        fila_.emplace_back(roteiro, intervalo);
        // Set together with the queue entry, so terminou() cannot answer true before the thread
        // has picked the script up.
        ocupado_ = true;
    }
    cv_.notify_all();
}

QString Teclado::clique(QPoint ponto) {
    return QStringLiteral("{Clique:%1,%2}").arg(ponto.x()).arg(ponto.y());
}

bool Teclado::terminou() {
    std::lock_guard l(m_);
    return !ocupado_;
}

// Returns false when `ms` runs out, with the script still being typed. The extra processEvents
// lets the application read keys that the server sent just before the wait ended.
bool Teclado::espera(int ms) {
    const bool ok = QTest::qWaitFor([this] { return terminou(); }, ms);
    QCoreApplication::processEvents();
    return ok;
}

void Teclado::executa() {
    Display* d = XOpenDisplay(nullptr);  // a connection of its own, used by this thread alone
    std::unique_lock l(m_);
    for (;;) {
        cv_.wait(l, [this] { return fim_ || !fila_.empty(); });
        if (fim_) break;
        // Copied, and left in the queue until typed. The lock is released meanwhile, so digita and
        // terminou do not wait for the typing; only this thread pops, so the front is still this
        // script afterwards. Without a display, scripts are dropped untyped and the queue still
        // empties.
        auto [roteiro, intervalo] = fila_.front();
        l.unlock();
        if (d)
            for (const Tecla& t : teclasDe(roteiro)) {
                if (parar_) break;  // a test that ended leaves nothing typed into the next
                envia(d, t, intervalo);
            }
        if (d) XSync(d, False);  // the server has taken them and sent them on
        l.lock();
        fila_.pop_front();
        ocupado_ = !fila_.empty();
    }
    if (d) XCloseDisplay(d);
}

// Collects the frame of each managed client, then walks the root's children and keeps those in
// that set. The order comes from the second step, as _NET_CLIENT_LIST does not follow the
// stacking. Empty when the display does not open.
std::vector<unsigned long> pilhaDaTela() {
    std::vector<unsigned long> r;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return r;
    // The frames of the windows the window manager manages (it lists their clients), leaving
    // out its own windows.
    std::vector<unsigned long> molduras;
    Atom tipo = None;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* dados = nullptr;
    // Xlib hands back 32-bit property items as an array of longs, which is why the data can be
    // read as Window values. Each molduraDe call opens and closes a connection of its own.
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), 0,
                           4096, False, XA_WINDOW, &tipo, &formato, &n, &resto,
                           &dados) == Success &&
        tipo == XA_WINDOW)
        for (unsigned long i = 0; i < n; ++i)
            molduras.push_back(molduraDe(reinterpret_cast<Window*>(dados)[i]));
    if (dados) XFree(dados);
    Window raiz = 0, pai = 0, *filhas = nullptr;
    unsigned int m = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &raiz, &pai, &filhas, &m))
        for (unsigned int i = 0; i < m; ++i) {
            XWindowAttributes a;
            // IsViewable drops frames that are unmapped, such as those of minimised windows.
            if (std::find(molduras.begin(), molduras.end(), filhas[i]) != molduras.end() &&
                XGetWindowAttributes(d, filhas[i], &a) && a.map_state == IsViewable)
                r.push_back(filhas[i]);
        }
    if (filhas) XFree(filhas);
    XCloseDisplay(d);
    return r;
}

// Climbs from parent to parent until the parent is the root: a client inside a frame gives the
// frame, and a window lying directly on the root gives itself. The constructor of OutroPrograma
// relies on the latter to tell that no frame exists yet.
unsigned long molduraDe(unsigned long janela) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    Window atual = janela, raiz = 0, pai = 0, *filhas = nullptr;
    unsigned int n = 0;
    while (XQueryTree(d, atual, &raiz, &pai, &filhas, &n)) {
        if (filhas) XFree(filhas);
        filhas = nullptr;
        if (pai == raiz || pai == 0) break;
        atual = pai;
    }
    XCloseDisplay(d);
    return pai == raiz ? atual : 0;
}

OutroPrograma::OutroPrograma(const QRect& area) {
    Display* d = XOpenDisplay(nullptr);
    tela_ = d;
    if (!d) return;
    const int s = DefaultScreen(d);
    janela_ = XCreateSimpleWindow(d, RootWindow(d, s), area.x(), area.y(), area.width(),
                                  area.height(), 0, BlackPixel(d, s), 0x2e7d32);
    XStoreName(d, janela_, "Outro programa");
    // Where it asks to be, as a program that remembers its place.
    XSizeHints dica{};
    // USPosition and USSize mark the place as chosen by the user, which window managers tend to
    // respect more than a program's own wish.
    dica.flags = USPosition | USSize;
    dica.x = area.x();
    dica.y = area.y();
    dica.width = area.width();
    dica.height = area.height();
    XSetWMNormalHints(d, janela_, &dica);
    XMapRaised(d, janela_);
    // Makes sure the server has the map request before molduraDe asks about the window over
    // another connection. The wait that follows lasts about 10 s at most and then goes on, framed
    // or not.
    XSync(d, False);
    // Once the window manager framed it (a request before is lost).
    for (int i = 0; i < 1000 && molduraDe(janela_) == janela_; ++i) ::usleep(10000);
    trazParaFrente();
}

// Sends the request to the root window with both substructure masks, the way EWMH has clients
// reach the window manager. XSync confirms that the server took it, not that the manager acted, so
// a caller has to wait on naFrente() or temFoco().
void OutroPrograma::trazParaFrente() {
    auto* d = static_cast<Display*>(tela_);
    if (!d) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = janela_;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // asked by the user (a pager, a taskbar)
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XSync(d, False);
}

OutroPrograma::~OutroPrograma() {
    if (auto* d = static_cast<Display*>(tela_)) {
        if (janela_) XDestroyWindow(d, janela_);
        XCloseDisplay(d);
    }
}

bool OutroPrograma::naFrente() const {
    const std::vector<unsigned long> pilha = pilhaDaTela();
    // The last entry is the topmost frame, and the emptiness test must come before back(). Frames
    // are compared because the root's children are frames, not the clients inside them.
    return janela_ && !pilha.empty() && pilha.back() == molduraDe(janela_);
}

bool OutroPrograma::temFoco() const {
    auto* d = static_cast<Display*>(tela_);
    if (!d) return false;
    Window foco = 0;
    int volta = 0;
    XGetInputFocus(d, &foco, &volta);
    // Compared with the client window itself, not its frame, unlike naFrente().
    return foco == janela_;
}

}  // namespace test
