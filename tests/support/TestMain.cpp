#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fixture files (layouts, sample documents) are found from the source tree.
    if (qEnvironmentVariableIsEmpty("CORVANE_SOURCE_DIR")) qputenv("CORVANE_SOURCE_DIR", CORVANE_SOURCE_DIR_DEFAULT);
    testing::InitGoogleTest(&argc, argv);
    ui::Application app(argc, argv);
    int rc = RUN_ALL_TESTS();
    db::Connection::instance().close();
    db::shutdownEngine();
    return rc;
}
