#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <source_location>
#include <stdexcept>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/TestDatabase.h"

using db::Query;

namespace {

// A default location names no file: the statement or transaction stands for the program's own,
// which the suite holds to the road, where the tests' files may seed as they please.
const std::source_location kPrograma{};

class SaveRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Query::execute("create table t (id integer not null primary key)");
        Query::execute("create sequence g");
    }
    static int linhas() { return int(Query("select count(*) from t").scalar().toInt()); }
    test::TestDatabase database;
};

TEST_F(SaveRoadTest, AProgramWriteOutsideASaveFailsItsTest) {
    db::Connection& c = db::Connection::instance();
    struct Caso {
        const char* nome;
        const char* sql;
        std::function<void(const std::function<void()>&)> onde;
        bool recusa;
    };
    const auto solta = [](const std::function<void()>& f) { f(); };
    const auto naGravacao = [&](const std::function<void()>& f) { db::transact(c, f); };
    // A transaction opened bare, not through transact(), by the program or by a test.
    const auto avulsa = [&](const std::function<void()>& f) {
        db::Transaction t(c);
        f();
        t.commit();
    };
    const auto cadaUm = [&](const std::function<void()>& f) {
        const db::StandaloneWrites scope(c);
        f();
    };
    const Caso casos[] = {
        {"insert alone", "insert into t (id) values (1)", solta, true},
        {"update alone", "update t set id = id", solta, true},
        {"delete, comment first", "/* x */ -- y\n delete from t", solta, true},
        {"locking read alone", "select id from t with lock", solta, true},
        {"insert in a bare transaction", "insert into t (id) values (2)", avulsa, true},
        {"generator drawn alone", "select gen_id(g, 1) from rdb$database", solta, true},
        {"sequence drawn alone", "SELECT NEXT  VALUE\n FOR g FROM rdb$database", solta, true},
        {"generator drawn in a bare transaction", "select 1, gen_id (g, 1) from rdb$database",
         avulsa, true},
        {"generator drawn under a cte",
         "with r as (select next value for g v from rdb$database) select v from r", solta, true},
        {"procedure alone", "execute block as begin end", solta, true},
        {"generator's words in a text or a comment",
         "select 'gen_id(g, 1)' as \"NEXT VALUE FOR\" /* gen_id( */ from rdb$database "
         "-- next value for g",
         solta, false},
        {"a column named like one", "select id as my_gen_id from t", solta, false},
        {"generator drawn in a save", "select gen_id(g, 1) from rdb$database", naGravacao, false},
        {"plain read alone", "select id from t", solta, false},
        {"cte read alone", "with r as (select id from t) select id from r", solta, false},
        {"insert in a save", "insert into t (id) values (3)", naGravacao, false},
        {"locking read in a save", "select id from t with lock", naGravacao, false},
        {"insert in a creation script", "insert into t (id) values (4)", cadaUm, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const int antes = linhas();
        const auto roda = [&] {
            k.onde([&] {
                Query q(QString::fromUtf8(k.sql), c, kPrograma);
                q.exec();
                while (q.next()) {
                }
            });
        };
        if (k.recusa) {
            EXPECT_NONFATAL_FAILURE(EXPECT_THROW(roda(), std::logic_error),
                                    "fora de uma transação de gravação");
            EXPECT_EQ(linhas(), antes);
        } else {
            roda();
        }
    }
    EXPECT_EQ(linhas(), 2);
}

// The tests' own statements seed and play another workstation without a save; a transaction a
// test opens bare lets only those through, never a program statement run inside it.
TEST_F(SaveRoadTest, ATestsBareTransactionExemptsOnlyItsOwnStatements) {
    Query::execute("insert into t (id) values (1)");
    db::Transaction t;
    Query::execute("insert into t (id) values (2)");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(Query(QStringLiteral("insert into t (id) values (3)"),
                                               db::Connection::instance(), kPrograma)
                                             .exec(),
                                         std::logic_error),
                            "fora de uma transação de gravação");
    t.commit();
    EXPECT_EQ(linhas(), 2);
}

// Outside the suite a write off the road is logged and run: one line for each place in the code,
// however many texts that place builds.
TEST_F(SaveRoadTest, TheProgramLogsEachPlaceOnce) {
    const test::ArquivoDeLog log;
    const db::OffRoadWrites antes = db::setOffRoadMode(db::OffRoadWrites::Log);
    for (int i = 1; i <= 3; ++i)
        Query(QStringLiteral("insert into t (id) values (%1)").arg(i), db::Connection::instance(),
              kPrograma)
            .exec();
    db::setOffRoadMode(antes);
    EXPECT_EQ(linhas(), 3);
    const QStringList linhasDoLog = log.linhas(QString::fromUtf8(db::kOffRoadLine));
    ASSERT_EQ(linhasDoLog.size(), 1) << linhasDoLog.join(u'\n').toStdString();
    EXPECT_TRUE(linhasDoLog[0].contains(QStringLiteral("values (1)")));
}

}  // namespace
