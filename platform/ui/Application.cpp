#include "platform/ui/Application.h"

#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include "platform/db/ErrorCause.h"
#include "platform/ui/Dialogs.h"

namespace ui {

namespace {
Q_LOGGING_CATEGORY(lcTranslation, "corvane.traducao")
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    installQtTranslation();
}

bool installQtTranslation() {
    // Qt's own windows and menus (file and print dialogs, a text field's context menu) speak
    // the program's language only with Qt's translation installed.
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QStringLiteral("qtbase_pt_BR"), folder)) {
        qCWarning(lcTranslation) << "tradução do Qt não encontrada em" << folder;
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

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
