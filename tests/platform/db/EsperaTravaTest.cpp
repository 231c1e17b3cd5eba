#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "tests/support/TestDatabase.h"

using db::Query;
using std::chrono::milliseconds;

namespace {

// The waiting a writer's thread shows, scripted: records each step and, at the third, lets the
// other transaction go or gives up.
class Roteiro final : public db::Waiting {
public:
    bool proceed(db::WaitKind kind, milliseconds elapsed) override {
        EXPECT_EQ(kind, db::WaitKind::Lock);
        passos.push_back(elapsed);
        if (passos.size() == 3 && aoTerceiro) return aoTerceiro();
        return true;
    }
    void done() override { ++encerradas; }
    std::vector<milliseconds> passos;
    int encerradas = 0;
    std::function<bool()> aoTerceiro;
};

// A row another transaction holds is waited for in steps of the engine's lock time-out, the
// waiting told between them with the time so far, whether the statement changes the row or
// reads it WITH LOCK (the lock taken as the row is fetched). Let go, the statement goes on by
// itself; given up, it fails as cancelled and its transaction writes nothing.
TEST(EsperaTrava, WaitsInStepsAndGoesOnOrGivesUp) {
    test::TestDatabase banco;
    Query::execute(QStringLiteral("CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, n INTEGER)"));
    Query::execute(QStringLiteral("INSERT INTO t (id, n) VALUES (1, 0)"));
    const struct {
        const char* nome;
        const char* sql;
        bool desiste;
    } casos[] = {
        {"update liberado", "UPDATE t SET n = n + 1 WHERE id = 1", false},
        {"with lock liberado", "SELECT n FROM t WHERE id = 1 WITH LOCK", false},
        {"update cancelado", "UPDATE t SET n = n + 1 WHERE id = 1", true},
        {"with lock cancelado", "SELECT n FROM t WHERE id = 1 WITH LOCK", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db::Connection outra;
        outra.open(banco.params());
        auto segura = std::make_unique<db::Transaction>(outra);
        Query::execute(QStringLiteral("UPDATE t SET n = n + 100 WHERE id = 1"), {}, outra);
        Roteiro roteiro;
        roteiro.aoTerceiro = [&] {
            if (c.desiste) return false;
            segura.reset();  // rolled back: the row is free again, as it was
            return true;
        };
        db::setWaiting(&roteiro);
        bool cancelada = false;
        {
            db::Transaction t;
            try {
                Query q(QString::fromLatin1(c.sql));
                q.exec();
                while (q.next()) {
                }
                Query::execute(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 1"));
                t.commit();
            } catch (const db::Error& e) {
                cancelada = db::isCancelled(e);
                EXPECT_TRUE(cancelada) << e.what();
            }
        }
        db::setWaiting(nullptr);
        EXPECT_EQ(cancelada, c.desiste);
        ASSERT_EQ(roteiro.passos.size(), 3u);
        EXPECT_EQ(roteiro.encerradas, 1);
        // One lock time-out per step, the time told from the start of the statement. The engine
        // counts the time-out in whole seconds of its clock, so any step may end early (two
        // steps 1 ms apart were seen under WITH LOCK); together they still wait, never spin.
        EXPECT_LT(roteiro.passos[0], milliseconds(2500));
        EXPECT_GE(roteiro.passos.back(), milliseconds(500));
        for (size_t i = 1; i < roteiro.passos.size(); ++i) {
            EXPECT_GE(roteiro.passos[i], roteiro.passos[i - 1]) << i;
            EXPECT_LT(roteiro.passos[i] - roteiro.passos[i - 1], milliseconds(2500)) << i;
        }
        segura.reset();
        EXPECT_EQ(Query(QStringLiteral("SELECT n FROM t WHERE id = 1")).scalar().toInt(),
                  c.desiste ? 0 : 1 + (c.sql[0] == 'U' ? 1 : 0));
        Query::execute(QStringLiteral("UPDATE t SET n = 0"));
    }
}

}  // namespace
