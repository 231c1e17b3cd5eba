#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/db/ErrorCause.h"
#include "platform/db/PeerWatch.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "tests/support/RelayTcp.h"

using db::Query;

namespace {

TEST(DeadPeer, ServerOfADatabaseString) {
    const struct {
        const char* banco;
        const char* host;  // nullptr: a local file
        const char* porta;
        const char* arquivo;  // on the server
    } casos[] = {
        {"/var/db/corvane.fdb", nullptr, nullptr, nullptr},
        {"C:\\Corvane\\corvane.fdb", nullptr, nullptr, nullptr},
        {"servidor:/var/db/corvane.fdb", "servidor", "3050", "/var/db/corvane.fdb"},
        {"127.0.0.1/3051:/var/db/corvane.fdb", "127.0.0.1", "3051", "/var/db/corvane.fdb"},
        {"servidor/gds_db:C:\\db\\corvane.fdb", "servidor", "gds_db", "C:\\db\\corvane.fdb"},
        {"[::1]/3052:/var/db/corvane.fdb", "::1", "3052", "/var/db/corvane.fdb"},
        {"inet://servidor:3053//var/db/corvane.fdb", "servidor", "3053", "/var/db/corvane.fdb"},
        {"inet4://servidor/corvane", "servidor", "3050", "corvane"},
    };
    for (const auto& c : casos) {
        const auto s = db::peer::serverOf(QString::fromUtf8(c.banco));
        ASSERT_EQ(s.has_value(), c.host != nullptr) << c.banco;
        if (!s) continue;
        EXPECT_EQ(s->host, QString::fromUtf8(c.host)) << c.banco;
        EXPECT_EQ(s->port, QString::fromUtf8(c.porta)) << c.banco;
        EXPECT_EQ(s->path, QString::fromUtf8(c.arquivo)) << c.banco;
    }
}

// A name server that never answers, until the test lets it go.
std::atomic<bool> soltaConsulta = false;
int consultaMuda(const char*, const char*, const addrinfo*, addrinfo**) {
    while (!soltaConsulta) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return EAI_AGAIN;
}

// The library's own lookup has no limit: the attach fails within the connect bound, on the road
// of a server that cannot be reached (the main window's keep-alive tries again), instead of
// freezing the window for as long as the name server keeps quiet.
TEST(DeadPeer, AnOpenWhoseServerNameIsNotLookedUpInTimeFailsAsUnreachable) {
    soltaConsulta = false;
    db::peer::setLookup(&consultaMuda);
    std::thread vigia([] {
        for (int i = 0; i < 300 && !soltaConsulta; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        soltaConsulta = true;
    });
    db::ConnectionParams p;
    p.database = QStringLiteral("servidor-mudo/3050:/var/db/corvane.fdb");
    p.password = QStringLiteral("x");
    auto& conexao = db::Connection::instance();
    const auto inicio = std::chrono::steady_clock::now();
    try {
        conexao.open(p);
        ADD_FAILURE() << "the open went through";
    } catch (const db::Error& e) {
        EXPECT_EQ(db::causeOf(e), db::Cause::Unreachable) << e.what();
    }
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    soltaConsulta = true;
    vigia.join();
    db::peer::setLookup(nullptr);
    EXPECT_FALSE(conexao.isOpen());
    EXPECT_GE(segundos, db::peer::connectSeconds() - 0.5);
    EXPECT_LT(segundos, db::peer::connectSeconds() + 2.0);
}

// Network mode through a relay that can go silent, against the loopback server the test command
// starts. The dead-peer time-out is lowered to 5 s so the suite stays fast.
class DeadPeerNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
        if (servidor.isEmpty())
            GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
        qputenv("CORVANE_DB_DEAD_PEER_SECONDS", "5");
        relay = std::make_unique<test::RelayTcp>(servidor.section(u'/', 1).toInt());
        ASSERT_TRUE(relay->inicia());
        const QString arquivo = pasta.filePath(QStringLiteral("corvane.fdb"));
        db::ConnectionParams p;
        p.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
        p.database = servidor + u':' + arquivo;
        db::Connection::instance().createDatabase(p, false);
        Query::execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
        db::Connection::instance().close();
        p.database = QStringLiteral("127.0.0.1/%1:%2").arg(relay->porta()).arg(arquivo);
        db::Connection::instance().open(p);
    }
    void TearDown() override {
        db::Connection::instance().close();
        relay.reset();  // the server lets go of an attachment the silence left behind
        qunsetenv("CORVANE_DB_DEAD_PEER_SECONDS");
    }

    QTemporaryDir pasta;
    std::unique_ptr<test::RelayTcp> relay;
};

int opcao(int fd, int nivel, int nome) {
    int v = 0;
    socklen_t n = sizeof v;
    ::getsockopt(fd, nivel, nome, &v, &n);
    return v;
}

// The relay's own sockets live in this process too: only the client library's one, whose peer
// is the relay's port, gets the probes and the time-out.
TEST_F(DeadPeerNetwork, ProbesGoOnTheSocketToTheServerOnly) {
    int doServidor = 0, outros = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(e.path().filename().string());
        sockaddr_in par{};
        socklen_t n = sizeof par;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&par), &n) != 0 ||
            par.sin_family != AF_INET)
            continue;
        const bool servidor = ntohs(par.sin_port) == relay->porta();
        (servidor ? doServidor : outros)++;
        EXPECT_EQ(opcao(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), servidor ? 5000 : 0) << fd;
        EXPECT_EQ(opcao(fd, SOL_SOCKET, SO_KEEPALIVE) != 0, servidor) << fd;
    }
    EXPECT_EQ(doServidor, 1);
    EXPECT_EQ(outros, 2);  // the relay's two ends
}

TEST_F(DeadPeerNetwork, ASilentLinkFailsThePendingCallAndTheNextStatementReconnects) {
    std::mutex m;
    std::condition_variable cv;
    bool terminou = false;
    // Were the time-out missing, the call would wait fifteen minutes: closing the relay ends it.
    std::thread vigia([&] {
        std::unique_lock l(m);
        if (!cv.wait_for(l, std::chrono::seconds(60), [&] { return terminou; })) relay->para();
    });
    const auto insere = [](int n) {
        Query::execute(QStringLiteral("INSERT INTO t (n) VALUES (:n)"), {{QStringLiteral("n"), n}});
    };
    double segundos = 0;
    {
        db::Transaction t;
        insere(1);
        relay->silencia();
        const auto inicio = std::chrono::steady_clock::now();
        try {
            insere(2);
            ADD_FAILURE() << "the statement went through a silent link";
        } catch (const db::Error& e) {
            EXPECT_EQ(db::causeOf(e), db::Cause::ConnectionLost) << e.what();
        }
        segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        // What the log says of it: how long the server did not answer, not how long the
        // statement's clean-up on the cut link took.
        EXPECT_NEAR(db::lostAfterMs(db::Connection::instance()) / 1000.0, segundos, 0.5);
        {
            std::lock_guard l(m);
            terminou = true;
        }
        cv.notify_one();
        EXPECT_TRUE(t.isBroken());
        EXPECT_THROW(t.commit(), db::Error);
    }
    vigia.join();
    std::printf("Call failed %.1f s after the link went silent\n", segundos);
    EXPECT_LT(segundos, 15.0);

    relay->retoma();
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM t")).scalar().toInt(), 0);
    EXPECT_TRUE(db::Connection::instance().isOpen());
}

// The server keeps a silent workstation's attachment, with its transaction and locks, until its
// own dead-client timer runs out: two minutes on an idle loopback server. Back on the link, the
// workstation ends that attachment itself, so another one gets the row it had changed at once.
TEST_F(DeadPeerNetwork, BackFromASilentLinkTheWorkstationFreesWhatItsLostTransactionLocked) {
    Query::execute(QStringLiteral("INSERT INTO t (n) VALUES (1)"));
    {
        db::Transaction t;
        Query::execute(QStringLiteral("UPDATE t SET n = 2"));
        relay->silencia();
        EXPECT_THROW(Query::execute(QStringLiteral("UPDATE t SET n = 3")), db::Error);
    }
    relay->retoma();
    EXPECT_EQ(Query(QStringLiteral("SELECT n FROM t")).scalar().toInt(), 1);

    db::ConnectionParams p = db::Connection::instance().params();
    p.database = qEnvironmentVariable("CORVANE_TEST_SERVER") + u':' + p.database.section(u':', 1);
    db::Connection segunda;
    segunda.open(p);
    std::mutex m;
    std::condition_variable cv;
    bool terminou = false;
    // Closing the relay is what makes the server let go otherwise: it ends a wait that would
    // fail the test anyway.
    std::thread vigia([&] {
        std::unique_lock l(m);
        if (!cv.wait_for(l, std::chrono::seconds(30), [&] { return terminou; })) relay->para();
    });
    const auto inicio = std::chrono::steady_clock::now();
    {
        db::Transaction t(segunda);
        Query::execute(QStringLiteral("UPDATE t SET n = n + 10"), {}, segunda);
        t.commit();
    }
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    {
        std::lock_guard l(m);
        terminou = true;
    }
    cv.notify_one();
    vigia.join();
    EXPECT_LT(segundos, 5.0);
    EXPECT_EQ(Query(QStringLiteral("SELECT n FROM t"), segunda).scalar().toInt(), 11);
    segunda.close();
}

// The link dies under a fetch (the rows the library or the connection's thread had read ahead run
// out) or under the commit:
// the call fails within the time-out and the connection is closed, as after a statement, so
// the next statement reconnects once the link is back, and nothing of the silent commit is there.
TEST_F(DeadPeerNetwork, ASilentLinkUnderAFetchOrACommitClosesTheConnection) {
    Query::execute(
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 20000) "
                       "DO BEGIN INSERT INTO t (n) VALUES (:i); i = i + 1; END END"));
    const struct {
        const char* nome;
        std::function<void()> chamada;  // silences the relay mid-way
    } casos[] = {
        {"fetch",
         [&] {
             Query q(QStringLiteral("SELECT n FROM t"));
             q.exec();
             ASSERT_TRUE(q.next());
             relay->silencia();
             while (q.next()) {
             }
         }},
        // As on the user's thread: the fetches go to the connection's thread and read ahead.
        {"fetch on the connection's thread",
         [&] {
             struct : db::Waiting {
                 bool proceed(db::WaitKind, std::chrono::milliseconds) override { return true; }
                 void done() override {}
             } espera;
             db::setWaiting(&espera);
             struct Retira {
                 ~Retira() { db::setWaiting(nullptr); }
             } retira;
             Query q(QStringLiteral("SELECT n FROM t"));
             q.exec();
             ASSERT_TRUE(q.next());
             relay->silencia();
             while (q.next()) {
             }
         }},
        {"commit",
         [&] {
             db::Transaction t;
             Query::execute(QStringLiteral("INSERT INTO t (n) VALUES (-1)"));
             relay->silencia();
             t.commit();
         }},
    };
    auto& conexao = db::Connection::instance();
    for (const auto& c : casos) {
        std::atomic<bool> terminou = false;
        std::thread vigia([&] {
            for (int i = 0; i < 600 && !terminou; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!terminou) relay->para();
        });
        const auto inicio = std::chrono::steady_clock::now();
        try {
            c.chamada();
            ADD_FAILURE() << c.nome << " went through a silent link";
        } catch (const db::Error& e) {
            EXPECT_EQ(db::causeOf(e), db::Cause::ConnectionLost) << c.nome << ": " << e.what();
        }
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        terminou = true;
        vigia.join();
        EXPECT_LT(segundos, 15.0) << c.nome;
        EXPECT_FALSE(conexao.isOpen()) << c.nome;
        EXPECT_FALSE(conexao.inTransaction()) << c.nome;
        relay->retoma();
        EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM t")).scalar().toInt(), 20000)
            << c.nome;
    }
}

// Opening while the link is still down: the library's own connect would wait over two minutes,
// freezing the main window's keep-alive; the attach fails within the connect bound instead, the
// way a stopped server fails it, and succeeds once the link is back.
TEST_F(DeadPeerNetwork, AnOpenOverASilentLinkFailsWithinTheConnectBound) {
    auto& conexao = db::Connection::instance();
    const db::ConnectionParams p = conexao.params();
    conexao.close();
    relay->silencia();
    std::atomic<bool> terminou = false;
    // Were the bound missing, the open would wait two minutes: closing the relay ends it.
    std::thread vigia([&] {
        for (int i = 0; i < 300 && !terminou; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!terminou) relay->para();
    });
    const auto inicio = std::chrono::steady_clock::now();
    try {
        conexao.open(p);
        ADD_FAILURE() << "the open went through a silent link";
    } catch (const db::Error& e) {
        EXPECT_EQ(db::causeOf(e), db::Cause::Unreachable) << e.what();
    }
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    terminou = true;
    vigia.join();
    EXPECT_FALSE(conexao.isOpen());
    EXPECT_GE(segundos, db::peer::connectSeconds() - 0.5);
    EXPECT_LT(segundos, db::peer::connectSeconds() + 2.0);
    // Neither the probe nor the library left a socket to the relay behind.
    int conectados = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        sockaddr_in par{};
        socklen_t n = sizeof par;
        if (::getpeername(std::stoi(e.path().filename().string()),
                          reinterpret_cast<sockaddr*>(&par), &n) == 0 &&
            par.sin_family == AF_INET && ntohs(par.sin_port) == relay->porta())
            ++conectados;
    }
    EXPECT_EQ(conectados, 0);

    relay->retoma();
    conexao.open(p);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM t")).scalar().toInt(), 0);
}

// The server's side: a workstation whose link goes silent mid-sale keeps its row locks on the
// server until the server gives it up. The test command starts a server in a network namespace
// of its own with the settings docs/OPERATIONS.md gives a firm's server
// (CORVANE_TEST_SERVER_NETNS); a second workstation, straight on that server, waits on the row and
// gets it within a minute.
TEST(DeadPeerServer, FreesTheLocksOfAWorkstationWhoseLinkWentSilentWithinAMinute) {
    const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER_NETNS");  // "ip/port"
    if (servidor.isEmpty())
        GTEST_SKIP() << "CORVANE_TEST_SERVER_NETNS not set (the test command sets it as root)";
    qputenv("CORVANE_DB_DEAD_PEER_SECONDS", "5");  // the silent one's own calls end soon
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("corvane.fdb"));
    db::ConnectionParams p;
    p.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
    p.database = servidor + u':' + arquivo;
    db::Connection segunda;
    segunda.createDatabase(p, false);
    Query::execute(QStringLiteral("CREATE TABLE t (n INTEGER)"), {}, segunda);
    Query::execute(QStringLiteral("INSERT INTO t (n) VALUES (1)"), {}, segunda);

    const QByteArray ip = servidor.section(u'/', 0, 0).toUtf8();
    test::RelayTcp relay(servidor.section(u'/', 1).toInt(), ip.constData());
    ASSERT_TRUE(relay.inicia());
    db::Connection primeira;
    db::ConnectionParams pr = p;
    pr.database = QStringLiteral("127.0.0.1/%1:%2").arg(relay.porta()).arg(arquivo);
    primeira.open(pr);
    auto silencio = std::chrono::steady_clock::now();
    {
        db::Transaction venda(primeira);
        Query::execute(QStringLiteral("UPDATE t SET n = 2"), {}, primeira);
        relay.silencia();
        silencio = std::chrono::steady_clock::now();
        // Were the server never to give up, the second would wait for good: closing the relay,
        // as a server that notices does, ends the wait.
        std::atomic<bool> terminou = false;
        std::thread vigia([&] {
            for (int i = 0; i < 1500 && !terminou; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!terminou) relay.para();
        });
        // A save meeting the lock gives its rows back and starts again, as the program's saves do.
        for (;;) {
            try {
                db::Transaction t(segunda);
                Query::execute(QStringLiteral("UPDATE t SET n = n + 10"), {}, segunda);
                t.commit();
                break;
            } catch (const db::Error& e) {
                if (db::isLockConflict(e)) continue;
                terminou = true;
                vigia.join();
                throw;
            }
        }
        terminou = true;
        vigia.join();
    }
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - silencio).count();
    std::printf("The server freed the silent workstation's lock after %.1f s\n", segundos);
    // About 25 s (the keep-alive's 10 s and three probes 5 s apart), also under heavy load; once
    // in eight runs 52 s. The bound keeps the point: well within a minute and a half, not the
    // quarter of an hour of the system's defaults.
    EXPECT_LT(segundos, 90.0);
    // The silent one's change was rolled back, not committed under the second's.
    EXPECT_EQ(Query(QStringLiteral("SELECT n FROM t"), segunda).scalar().toInt(), 11);
    relay.para();
    primeira.close();
    segunda.dropDatabase();
    qunsetenv("CORVANE_DB_DEAD_PEER_SECONDS");
}

}  // namespace
