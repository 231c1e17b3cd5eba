#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/TestDatabase.h"

using db::Query;
using std::chrono::milliseconds;

namespace {

// The waiting a save shows between its attempts, scripted: records each call and, at the
// `passo`th, runs what the test gives it (lets the other transaction go, or gives up).
class Roteiro final : public db::Waiting {
public:
    bool proceed(db::WaitKind kind, milliseconds elapsed) override {
        EXPECT_EQ(kind, db::WaitKind::Lock);
        passos.push_back(elapsed);
        if (passos.size() == passo && aoPasso) return aoPasso();
        return true;
    }
    void done() override { ++encerradas; }
    std::vector<milliseconds> passos;
    int encerradas = 0;
    std::size_t passo = 3;
    std::function<bool()> aoPasso;
};

int n(int id, db::Connection& c = db::Connection::instance()) {
    Query q(QStringLiteral("SELECT n FROM t WHERE id = :id"), c);
    q.bind(QStringLiteral("id"), id);
    return int(q.scalar().toInt());
}

class EsperaTrava : public testing::Test {
protected:
    void SetUp() override {
        Query::execute(
            QStringLiteral("CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, n INTEGER)"));
        Query::execute(QStringLiteral("INSERT INTO t (id, n) VALUES (1, 0)"));
        Query::execute(QStringLiteral("INSERT INTO t (id, n) VALUES (2, 0)"));
    }
    test::TestDatabase banco;
};

// A save that meets a row another transaction holds gives back what it took so far instead of
// waiting with it (the other can change that row meanwhile), tells the waiting with the time so
// far and runs again from its start, whether the statement changes the row or reads it WITH
// LOCK. Let go, the save goes through once; given up, it fails as cancelled and writes nothing.
TEST_F(EsperaTrava, ASaveGivesBackWhatItHeldAndRunsAgainOrGivesUp) {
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
        roteiro.aoPasso = [&] {
            // Row 2, written by the save before it met row 1, is free while it waits: this
            // statement would wait on it otherwise, and fail as a conflict after a second.
            Query::execute(QStringLiteral("UPDATE t SET n = n + 10 WHERE id = 2"), {}, outra);
            if (c.desiste) return false;
            segura.reset();  // rolled back: both rows as they were
            return true;
        };
        db::setWaiting(&roteiro);
        int vezes = 0;
        bool cancelada = false;
        try {
            db::transact(db::Connection::instance(), [&] {
                ++vezes;
                Query::execute(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 2"));
                Query q(QString::fromLatin1(c.sql));
                q.exec();
                while (q.next()) {
                }
                Query::execute(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 1"));
            });
        } catch (const db::Error& e) {
            cancelada = db::isCancelled(e);
            EXPECT_TRUE(cancelada) << e.what();
        }
        db::setWaiting(nullptr);
        EXPECT_EQ(cancelada, c.desiste);
        EXPECT_GE(vezes, c.desiste ? 1 : 2);
        ASSERT_GE(roteiro.passos.size(), 3u);
        EXPECT_EQ(roteiro.encerradas, 1);
        // The first told after one lock time-out of the engine (whole seconds of its clock, so
        // it may end early), the time counted from the save's start.
        EXPECT_LT(roteiro.passos[0], milliseconds(2500));
        for (size_t i = 1; i < roteiro.passos.size(); ++i)
            EXPECT_GE(roteiro.passos[i], roteiro.passos[i - 1]) << i;
        segura.reset();
        EXPECT_EQ(n(1), c.desiste ? 0 : 1 + (c.sql[0] == 'U' ? 1 : 0));
        EXPECT_EQ(n(2), c.desiste ? 0 : 1);
        Query::execute(QStringLiteral("UPDATE t SET n = 0"));
    }
}

// A save that restarted tells in the log how it ended: done, or ended by what its work threw on
// a later attempt (a refusal: what it found once the other workstation let go).
TEST_F(EsperaTrava, ASaveThatRestartedLogsHowItEnded) {
    for (const bool recusa : {false, true}) {
        SCOPED_TRACE(recusa ? "recusada" : "concluida");
        const test::ArquivoDeLog log;
        db::Connection outra;
        outra.open(banco.params());
        auto segura = std::make_unique<db::Transaction>(outra);
        Query::execute(QStringLiteral("UPDATE t SET n = n + 100 WHERE id = 1"), {}, outra);
        // Let go at the first word of the wait: a pause between attempts may be told only twice
        // (a busy machine oversleeps its short steps), and the refused save never tries again.
        Roteiro roteiro;
        roteiro.passo = 1;
        roteiro.aoPasso = [&] {
            segura.reset();
            return true;
        };
        db::setWaiting(&roteiro);
        int vezes = 0;
        QString erro;
        try {
            db::transact(db::Connection::instance(), [&] {
                if (++vezes > 1 && recusa)
                    throw std::runtime_error("O documento já foi finalizado.");
                Query::execute(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 1"));
            });
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        db::setWaiting(nullptr);
        EXPECT_EQ(erro, recusa ? QStringLiteral("O documento já foi finalizado.") : QString());
        EXPECT_EQ(n(1), recusa ? 0 : 1);
        const QStringList linhas = log.linhas(QStringLiteral("corvane.conexao: Grava"));
        ASSERT_EQ(linhas.size(), 1)
            << qPrintable(log.linhas(QStringLiteral("corvane")).join(u'\n'));
        EXPECT_TRUE(linhas[0].contains(
            recusa ? QStringLiteral("AVISO corvane.conexao: Gravação não concluída depois de "
                                    "aguardar outra estação (")
                   : QStringLiteral("INFO corvane.conexao: Gravação concluída depois de aguardar "
                                    "outra estação (")))
            << qPrintable(linhas[0]);
        if (recusa) {
            EXPECT_TRUE(
                linhas[0].endsWith(QStringLiteral("tentativas): O documento já foi finalizado.")))
                << qPrintable(linhas[0]);
        }
        EXPECT_EQ(log.linhas(QStringLiteral("recomeça")).size(), 1);
        segura.reset();  // a script that never ran fails above instead of holding the next line
        Query::execute(QStringLiteral("UPDATE t SET n = 0"));
    }
}

// Two workstations each holding the row the other wants next: one gives its row back and runs
// again, so both end within a few seconds and each wrote once, even where the writer words the
// conflict as a failure of its own.
TEST_F(EsperaTrava, TwoSavesWaitingOnEachOtherBothEndOnce) {
    db::Connection a, b;
    a.open(banco.params());
    b.open(banco.params());
    std::latch ambasSeguram(2);
    std::atomic<int> tentativas{0};
    const auto salva = [&](db::Connection& c, int primeira, int segunda, bool redige) {
        return std::async(std::launch::async, [&, primeira, segunda, redige] {
            bool primeiraVez = true;
            db::transact(c, [&] {
                ++tentativas;
                Query::execute(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = %1").arg(primeira),
                               {}, c);
                if (std::exchange(primeiraVez, false)) ambasSeguram.arrive_and_wait();
                try {
                    Query::execute(
                        QStringLiteral("UPDATE t SET n = n + 1 WHERE id = %1").arg(segunda), {}, c);
                } catch (const std::exception&) {
                    if (!redige) throw;
                    throw std::runtime_error("Não foi possível gravar.");
                }
            });
        });
    };
    QElapsedTimer relogio;
    relogio.start();
    auto ab = salva(a, 1, 2, true);
    auto ba = salva(b, 2, 1, false);
    EXPECT_EQ(ab.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(ba.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    ab.get();
    ba.get();
    EXPECT_LT(relogio.elapsed(), 8000);
    EXPECT_GE(tentativas.load(), 3);
    EXPECT_EQ(n(1), 2);
    EXPECT_EQ(n(2), 2);
}

}  // namespace
