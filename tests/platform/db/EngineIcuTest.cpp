#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/db/EngineIcu.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

// The engine must still find the system's ICU (accent- and case-blind comparisons need it) while
// the names it guesses for other versions are refused without a search of the library folders.
TEST(EngineIcu, TheEngineLoadsTheSystemsIcuAndOtherVersionsAreRefusedAtOnce) {
    test::TestDatabase database;
    ASSERT_TRUE(db::icu::guessesAnswered());
    const QString versao = db::icu::loadedVersion();
    ASSERT_FALSE(versao.isEmpty());

    EXPECT_EQ(db::Query("SELECT CASE WHEN _UTF8 'AÇÃO' COLLATE UNICODE_CI_AI = _UTF8 'acao' "
                        "THEN 1 ELSE 0 END FROM RDB$DATABASE")
                  .scalar()
                  .toInt(),
              1);

    for (const char* outra : {"libicuuc.so.5_2", "libicuuc.so.52", "libicui18n.so.7"})
        EXPECT_EQ(dlopen(outra, RTLD_LAZY), nullptr) << outra;
    for (const QString& sistema : QStringList{"libicuuc.so." + versao, "libicui18n.so." + versao}) {
        void* h = dlopen(sistema.toLatin1().constData(), RTLD_LAZY);
        EXPECT_NE(h, nullptr) << sistema.toStdString();
        if (h) dlclose(h);
    }
    void* outraBiblioteca = dlopen("libz.so.1", RTLD_LAZY);
    EXPECT_NE(outraBiblioteca, nullptr);
    if (outraBiblioteca) dlclose(outraBiblioteca);
}
