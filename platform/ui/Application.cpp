#include "platform/ui/Application.h"

#include "platform/db/ErrorCause.h"
#include "platform/ui/Dialogs.h"

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showMessage(MessageKind::Error, QStringLiteral("Erro"),
                    QStringLiteral("Erro desconhecido."));
    }
    return false;
}

int Application::run() {
    if (terminationRequested()) return 0;
    return exec();
}

void guarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        showException(e);
    }
}

void showException(const std::exception& e) {
    QString text = QString::fromUtf8(e.what());
    // The engine speaks English: its cause goes first in Portuguese. A server that cannot be
    // reached again while the program runs means the connection to it was lost.
    if (const auto* dbError = dynamic_cast<const db::Error*>(&e)) {
        db::Cause cause = db::causeOf(*dbError);
        if (cause == db::Cause::Unreachable) cause = db::Cause::ConnectionLost;
        if (cause != db::Cause::Other) text = db::causeText(cause) + QStringLiteral("\r\r") + text;
    }
    showMessage(MessageKind::Error, QStringLiteral("Erro"), text);
}

}  // namespace ui
