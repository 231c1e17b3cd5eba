#include "platform/ui/Application.h"

#include "platform/ui/Dialogs.h"

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showMessage(MessageKind::Error, QStringLiteral("Erro"), QStringLiteral("Erro desconhecido."));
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
    showMessage(MessageKind::Error, QStringLiteral("Erro"), QString::fromUtf8(e.what()));
}

}  // namespace ui
