/*
 * Turns termination signals into work for the Qt event loop: once blocked, they stay pending until
 * signalfd reports them and the notifier's slot asks for the quit.
 */
#include "platform/ui/Signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

#include "platform/ui/Dialogs.h"

namespace ui {
namespace {

sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
    return set;
}

}  // namespace

void blockTerminationSignals() {
    const sigset_t set = terminationSet();
    // Threads started later inherit this mask; one already running would keep its own.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void quitOnTerminationSignals() {
    static int fd = -1;
    if (fd >= 0) return;
    const sigset_t set = terminationSet();
    fd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0) return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        signalfd_siginfo info;
        // Empties the descriptor, so signals waiting together make one quit; as it is
        // non-blocking, read ends the loop with -1 instead of waiting.
        while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        requestTermination();  // an end asked from outside: no closing questions
        QCoreApplication::quit();
    });
}

}  // namespace ui
