/*
 * Checks how file names are matched without regard to case and how the program folder is chosen.
 * An override set in code comes before the CORVANE_HOME variable, and that before the executable's
 * own folder. programFile joins the two halves, looking a name up in the folder chosen at that
 * moment.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "platform/sys/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ProgramFolder, FindsFileNamesWithoutRegardToCase) {
    test::TempFolder dir;
    dir.touch("Config.ini");
    dir.touch("single");
    QDir(dir.path()).mkdir("aversoes");
    const std::pair<const char*, const char*> cases[] = {
        {"Config.ini", "Config.ini"},
        {"config.INI", "Config.ini"},
        {"CONFIG.ini", "Config.ini"},
        {"SINGLE", "single"},
        {"AVERSOES", "aversoes"},
        {"configimp.INI", "configimp.INI"},  // none: the name as given, for a writer to create
        {"Config.in", "Config.in"},
    };
    for (const auto& [asked, found] : cases) {
        EXPECT_EQ(sys::findFile(dir.path(), asked), dir.file(found)) << asked;
        // No folder is passed here, so the program folder has to be dir while this loop runs.
        EXPECT_EQ(sys::programFile(asked), dir.file(found)) << asked;
    }
    EXPECT_TRUE(sys::fileExists(dir.path(), "SINGLE"));
    EXPECT_FALSE(sys::fileExists(dir.path(), "corvane.fdb"));
}

TEST(ProgramFolder, NamesDifferingOnlyInCaseResolveToOneFile) {
    test::TempFolder dir;
    dir.touch("config.ini");
    dir.touch("Config.INI");
    dir.touch("CONFIG.ini");
    // Even an exact match gives way to CONFIG.ini, the first of the three by character code, so
    // every spelling leads to the same file.
    for (const char* asked : {"config.ini", "Config.INI", "cOnFiG.iNi"})
        EXPECT_EQ(sys::findFile(dir.path(), asked), dir.file("CONFIG.ini")) << asked;
}

TEST(ProgramFolder, ComesFromTheOverrideTheEnvironmentOrTheExecutable) {
    const QByteArray saved = qgetenv("CORVANE_HOME");
    qunsetenv("CORVANE_HOME");
    EXPECT_EQ(sys::programFolder(), QCoreApplication::applicationDirPath());

    // The variable is read again after the earlier call, and the trailing slash is dropped.
    qputenv("CORVANE_HOME", "/srv/corvane/");
    EXPECT_EQ(sys::programFolder(), "/srv/corvane");
    sys::setProgramFolder("/tmp/outra/");
    EXPECT_EQ(sys::programFolder(), "/tmp/outra");
    EXPECT_EQ(sys::programFile("Config.ini"), "/tmp/outra/Config.ini");
    // An empty folder removes the override, which would otherwise still hide the variable.
    sys::setProgramFolder({});
    EXPECT_EQ(sys::programFolder(), "/srv/corvane");

    // A null array means the variable was unset, which differs from set but empty, so each state
    // is put back as it was.
    if (saved.isNull())
        qunsetenv("CORVANE_HOME");
    else
        qputenv("CORVANE_HOME", saved);
}

}  // namespace
