#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <source_location>
#include <string>
#include <string_view>

#include "core/Numeracao.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Application.h"
#include "tests/support/Preparo.h"
#include "tests/support/Vigia.h"

namespace {

// The source tree this binary was built from, as its build folder's CMakeCache.txt names it. Read
// at run time, never compiled in: the compiler cache shares objects between clones, and a path
// built into one would point another clone's tests at the first one's files.
QString pastaDasFontes() {
    QDir d = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absoluteDir();
    do {
        QFile cache(d.filePath(QStringLiteral("CMakeCache.txt")));
        if (cache.open(QIODevice::ReadOnly | QIODevice::Text))
            while (!cache.atEnd()) {
                const QByteArray linha = cache.readLine().trimmed();
                if (linha.startsWith("CMAKE_HOME_DIRECTORY:INTERNAL="))
                    return QString::fromUtf8(linha.mid(linha.indexOf('=') + 1));
            }
    } while (d.cdUp());
    return {};
}

test::Preparo preparo = nullptr;

}  // namespace

namespace test {

bool RegistraPreparo(Preparo p) {
    preparo = p;
    return true;
}

}  // namespace test

int main(int argc, char** argv) {
    // The engine keeps its shared lock files, and the mutexes inside them, in FIREBIRD_LOCK. Each
    // test process has a folder of its own, made before the engine first starts: a process killed
    // while it held one of those mutexes (a crash child, a test ended by its time-out) then
    // leaves nobody else waiting on it. Databases are never shared between processes through
    // them: the engine opens a database file for one process alone.
    QTemporaryDir travas(QDir::tempPath() + QStringLiteral("/corvane-fblock-XXXXXX"));
    if (travas.isValid()) qputenv("FIREBIRD_LOCK", QFile::encodeName(travas.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fixture files (layouts, sample documents) are found from the source tree.
    if (qEnvironmentVariableIsEmpty("CORVANE_SOURCE_DIR"))
        qputenv("CORVANE_SOURCE_DIR", QFile::encodeName(pastaDasFontes()));
    // Qt keeps per-user state (the file dialogs' last folder and history) in the config folder:
    // each test process has its own, so suites run side by side never steer each other's dialogs.
    QTemporaryDir config;
    if (config.isValid()) qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // A marker taken out of its order fails the test at once instead of a warning in the log.
    numeracao::DefineVerificacao(numeracao::Verificacao::Recusa);
    // A write of the program outside a save fails its test; the tests' own files write their
    // fixtures, and another workstation's rows, as they need. Their names have the form this
    // file's has (the compiler's, under the same root).
    const std::string_view aqui = std::source_location::current().file_name();
    const std::string testes(
        aqui.substr(0, aqui.size() - std::string_view("support/TestMain.cpp").size()));
    db::setOffRoadWrites(
        db::OffRoadWrites::Refuse,
        [testes](const char* arquivo) { return std::string_view(arquivo).starts_with(testes); },
        [](const QString& texto) { ADD_FAILURE() << texto.toStdString(); });
    testing::InitGoogleTest(&argc, argv);
    // Below the runner's own time-out, so a hang names its test; a few times a long test's length
    // on a busy machine. CORVANE_TEST_LIMITE (seconds) lifts it for a debugger session.
    const int limite = qEnvironmentVariableIntValue("CORVANE_TEST_LIMITE");
    test::InstalaVigia(std::chrono::seconds(limite > 0 ? limite : 480));
    if (preparo && !testing::GTEST_FLAG(list_tests)) preparo();
    ui::Application app(argc, argv);
    int rc = RUN_ALL_TESTS();
    db::Connection::instance().close();
    db::shutdownEngine();
    return rc;
}
