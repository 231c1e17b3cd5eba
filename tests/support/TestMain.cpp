#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/Numeracao.h"
#include "platform/db/Connection.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fixture files (layouts, sample documents) are found from the source tree.
    if (qEnvironmentVariableIsEmpty("CORVANE_SOURCE_DIR"))
        qputenv("CORVANE_SOURCE_DIR", CORVANE_SOURCE_DIR_DEFAULT);
    // Qt keeps per-user state (the file dialogs' last folder and history) in the config folder:
    // each test process has its own, so suites run side by side never steer each other's dialogs.
    QTemporaryDir config;
    if (config.isValid()) qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // A marker taken out of its order fails the test at once instead of a warning in the log.
    numeracao::DefineVerificacao(numeracao::Verificacao::Recusa);
    testing::InitGoogleTest(&argc, argv);
    ui::Application app(argc, argv);
    int rc = RUN_ALL_TESTS();
    db::Connection::instance().close();
    db::shutdownEngine();
    return rc;
}
