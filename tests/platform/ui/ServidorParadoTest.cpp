#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

#include "platform/db/ErrorCause.h"
#include "platform/db/Query.h"
#include "platform/db/Services.h"
#include "platform/db/Transaction.h"
#include "platform/db/Waiting.h"
#include "platform/ui/EsperaBanco.h"
#include "tests/support/ArquivoDeLog.h"
#include "tests/support/AtivaJanela.h"
#include "tests/support/RelayTcp.h"
#include "tests/support/ServidorProprio.h"
#include "tests/support/Vigia.h"

using db::Query;

namespace {

using test::ServidorProprio;

// The waiting window as the clerk meets it: when it showed first, its last text, how many
// times a timer ticked while the call ran, and whether a tick was told a call was under way (the
// main window's keep-alive then skips it).
// Also the longest gap between ticks, the longest the shown count stood still, and whether
// "Cancelar" was missing while the window showed.
struct Observa {
    QElapsedTimer relogio, desdeTique, mesmoTexto;
    QTimer tique;
    int batidas = 0, semCancelar = 0;
    qint64 janelaEm = -1, maiorIntervalo = 0, maiorParado = 0;
    QString texto;
    bool ocupada = false;
    Observa() {
        tique.setInterval(50);
        QObject::connect(&tique, &QTimer::timeout, [this] {
            ++batidas;
            maiorIntervalo = std::max(maiorIntervalo, desdeTique.restart());
            ocupada = ocupada || db::callUnderWay(db::Connection::instance());
            if (QDialog* j = ui::EsperaBanco::instancia().janela()) {
                if (janelaEm < 0) janelaEm = relogio.elapsed();
                const QString agora = j->findChild<QLabel*>()->text();
                if (agora != texto) mesmoTexto.restart();
                maiorParado = std::max(maiorParado, mesmoTexto.elapsed());
                texto = agora;
                const auto* c = j->findChild<QPushButton*>(QStringLiteral("btnCancelar"));
                if (!c || !c->isVisible()) ++semCancelar;
            } else {
                mesmoTexto.restart();
            }
        });
        relogio.start();
        desdeTique.start();
        mesmoTexto.start();
        tique.start();
    }
};

class ServidorParado : public testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            GTEST_SKIP() << "FIREBIRD_LOCK not set (the test command sets it)";
        qputenv("CORVANE_DB_DEAD_PEER_SECONDS", "6");
        ASSERT_TRUE(servidor.inicia());
        db::Connection::instance().createDatabase(servidor.params, false);
        Query::execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
        ui::EsperaBanco::install();
    }
    void TearDown() override {
        db::setWaiting(nullptr);
        db::Connection::instance().close();
        qunsetenv("CORVANE_DB_DEAD_PEER_SECONDS");
    }
    ServidorProprio servidor;
};

// A server process that hangs while its machine stays up (SIGSTOP): its kernel still answers
// the network, so no time-out of the link fires; a forwarder in the way (a tunnel, a VPN) even
// accepts new connections for it. In a save and in the idle keep-alive alike, reached directly
// or through the forwarder, the clerk sees within a few seconds that the server does not
// answer, the event loop runs throughout, and the call fails after the dead-peer time as on a
// lost connection; nothing of the save is there, and a save goes through once the server goes
// on.
TEST_F(ServidorParado, TheClerkIsToldAndTheCallFailsAfterTheDeadPeerTime) {
    test::LimiteDeTempo(std::chrono::seconds(240));  // a few times its length on a busy machine
    test::RelayTcp relay(servidor.porta);
    ASSERT_TRUE(relay.inicia());
    const pid_t pid = servidor.pid;
    const struct {
        const char* nome;
        std::function<void()> chamada;  // stops the server on its way
    } casos[] = {
        {"gravação",
         [pid] {
             db::Transaction t;
             Query::execute(QStringLiteral("INSERT INTO t (n) VALUES (1)"));
             ::kill(pid, SIGSTOP);
             Query::execute(QStringLiteral("INSERT INTO t (n) VALUES (2)"));
             t.commit();
         }},
        {"ociosa",
         [pid] {
             ::kill(pid, SIGSTOP);
             Query(QStringLiteral("SELECT COUNT(*) FROM t")).scalar();
         }},
    };
    const struct {
        const char* nome;
        db::ConnectionParams params;
    } rotas[] = {{"direto", servidor.params}, {"encaminhado", servidor.encaminhado(relay)}};
    int gravado = 0;
    for (const auto& r : rotas) {
        db::Connection::instance().close();
        db::Connection::instance().open(r.params);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(r.nome) + ", " + c.nome);
            Query::execute(QStringLiteral("SELECT 1 FROM rdb$database"));  // connected
            Observa o;
            try {
                c.chamada();
                ADD_FAILURE() << "the call went through a stopped server";
            } catch (const db::Error& e) {
                EXPECT_EQ(db::causeOf(e), db::Cause::ConnectionLost) << e.what();
            }
            const qint64 falhouEm = o.relogio.elapsed();
            ::kill(servidor.pid, SIGCONT);
            std::printf("%s, %s: told after %lld ms, failed after %lld ms, %d ticks\n", r.nome,
                        c.nome, static_cast<long long>(o.janelaEm),
                        static_cast<long long>(falhouEm), o.batidas);
            // Told while the call still waits, before the dead-peer time (a busy machine
            // delays it by a second or two).
            EXPECT_GE(o.janelaEm, 0);
            EXPECT_LT(o.janelaEm, std::min<qint64>(falhouEm, 6000));
            EXPECT_TRUE(o.texto.startsWith(
                QStringLiteral("O servidor do banco de dados não responde... (")))
                << o.texto.toStdString();
            EXPECT_GE(falhouEm, 5500);
            EXPECT_LT(falhouEm, 15000);
            EXPECT_GE(o.batidas, int(falhouEm / 50 / 4));  // the loop ran throughout
            EXPECT_EQ(ui::EsperaBanco::instancia().janela(), nullptr);
            EXPECT_FALSE(db::Connection::instance().isOpen());
        }
        // The connection opens again by itself, on the same route.
        {
            db::Transaction t;
            Query::execute(QStringLiteral("INSERT INTO t (n) VALUES (:n)"), {{"n", ++gravado}});
            t.commit();
        }
        EXPECT_EQ(Query(QStringLiteral("SELECT LIST(n, ',') FROM (SELECT n FROM t ORDER BY n)"))
                      .scalar()
                      .toString(),
                  gravado == 1 ? QStringLiteral("1") : QStringLiteral("1,2"))
            << r.nome;
    }
}

// A save behind a forwarder that keeps the counter's side of a link open after the server's
// side ended: the server hangs as the save starts, is killed three seconds later and started
// again. The restarted server answers every question, but not the save's link: the save still
// fails at the dead-peer time, counting with "Cancelar" and answering throughout; nothing of it
// was written, the clerk is told so, and the next save goes through on the restarted server.
TEST_F(ServidorParado, ASaveKeepsItsLimitWhenARestartedServerAnswersBehindAForwarder) {
    test::LimiteDeTempo(std::chrono::seconds(300));  // a few times its length on a busy machine
    qputenv("CORVANE_DB_DEAD_PEER_SECONDS", "20");   // room for the restart within the limit
    test::RelayTcp relay(servidor.porta);
    relay.seguraEstacao();
    ASSERT_TRUE(relay.inicia());
    auto& conexao = db::Connection::instance();
    conexao.close();
    conexao.open(servidor.encaminhado(relay));
    Query::execute(QStringLiteral("SELECT 1 FROM rdb$database"));
    ::kill(servidor.pid, SIGSTOP);
    Observa o;
    std::atomic<qint64> reiniciadoEm{-1};
    std::thread reinicio([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        servidor.mata();
        if (servidor.reinicia()) reiniciadoEm = o.relogio.elapsed();
    });
    // Without its limit the save would wait for good: the clerk gives up a minute in.
    QObject::connect(&o.tique, &QTimer::timeout, [&] {
        if (o.relogio.elapsed() < 60000) return;
        if (QDialog* j = ui::EsperaBanco::instancia().janela())
            j->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    });
    try {
        db::transact(conexao,
                     [] { Query::execute(QStringLiteral("INSERT INTO t (n) VALUES (7)")); });
        ADD_FAILURE() << "the save went through a link no server serves";
    } catch (const db::Error& e) {
        EXPECT_EQ(db::causeOf(e), db::Cause::ConnectionLost) << e.what();
        EXPECT_EQ(db::saveEndOf(e), db::SaveEnd::Undone);
    }
    const qint64 falhouEm = o.relogio.elapsed();
    reinicio.join();
    o.tique.stop();
    std::printf(
        "restarted after %lld ms, failed after %lld ms; longest gap %lld ms, count "
        "held %lld ms\n",
        static_cast<long long>(reiniciadoEm.load()), static_cast<long long>(falhouEm),
        static_cast<long long>(o.maiorIntervalo), static_cast<long long>(o.maiorParado));
    ASSERT_GE(reiniciadoEm, 0);
    EXPECT_GE(falhouEm, 19000);
    EXPECT_LT(falhouEm, 35000);
    EXPECT_GE(o.janelaEm, 0);
    EXPECT_TRUE(o.texto.startsWith(QStringLiteral("O servidor do banco de dados não responde")))
        << o.texto.toStdString();
    EXPECT_EQ(o.semCancelar, 0);
    EXPECT_LT(o.maiorParado, 2500) << "the count stood still";
    EXPECT_LT(o.maiorIntervalo, 2500) << "the window did not answer";
    EXPECT_EQ(ui::EsperaBanco::instancia().janela(), nullptr);
    // Reopened on the restarted server: the next save goes through, the failed one is not there.
    db::transact(conexao, [] { Query::execute(QStringLiteral("INSERT INTO t (n) VALUES (8)")); });
    EXPECT_EQ(Query(QStringLiteral("SELECT LIST(n) FROM t")).scalar().toString(),
              QStringLiteral("8"));
}

// Backup and restore run their service calls under the same watch: a server that hangs before
// the task or in its middle is shown to the clerk within a few seconds, the event loop runs,
// and the task fails after the dead-peer time. The database is as it was, and a backup goes
// through once the server goes on.
TEST_F(ServidorParado, ABackupOrRestoreOfAStoppedServerFailsAfterTheDeadPeerTime) {
    test::LimiteDeTempo(std::chrono::seconds(300));  // a few times its length on a busy machine
    Query::execute(
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 20000) DO BEGIN "
                       "INSERT INTO t (n) VALUES (:i); i = i + 1; END END"));
    db::Services servicos(servidor.params);
    const QString banco = db::Services::caminhoLocal(servidor.params.database);
    const QString gbk = servidor.pasta.filePath(QStringLiteral("copia.gbk"));
    servicos.backup(banco, gbk);
    const pid_t pid = servidor.pid;
    bool parado = false;
    const auto para = [pid, &parado] {
        if (!std::exchange(parado, true)) ::kill(pid, SIGSTOP);
    };
    const struct {
        const char* nome;
        std::function<void()> tarefa;  // stops the server on its way
    } casos[] = {
        {"backup, parado antes",
         [&] {
             para();
             servicos.backupFluxo(banco, [](const char*, qint64) {});
         }},
        {"backup, parado no meio",
         [&] { servicos.backupFluxo(banco, [&](const char*, qint64) { para(); }); }},
        {"restauração, parada no meio",
         [&] {
             servicos.restore(gbk, servidor.pasta.filePath(QStringLiteral("restaurada.fdb")), true,
                              [&](const QString&) { para(); });
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        parado = false;
        Observa o;
        try {
            c.tarefa();
            ADD_FAILURE() << "the task went through a stopped server";
        } catch (const db::Error& e) {
            std::printf("%s: %s\n", c.nome, e.what());
        }
        const qint64 falhouEm = o.relogio.elapsed();
        ::kill(servidor.pid, SIGCONT);
        std::printf("%s: told after %lld ms, failed after %lld ms, %d ticks\n", c.nome,
                    static_cast<long long>(o.janelaEm), static_cast<long long>(falhouEm),
                    o.batidas);
        EXPECT_TRUE(parado);
        EXPECT_TRUE(o.ocupada);
        EXPECT_GE(o.janelaEm, 0);
        EXPECT_LT(o.janelaEm, std::min<qint64>(falhouEm, 6000));
        EXPECT_TRUE(
            o.texto.startsWith(QStringLiteral("O servidor do banco de dados não responde... (")))
            << o.texto.toStdString();
        EXPECT_GE(falhouEm, 5500);
        EXPECT_LT(falhouEm, 15000);
        EXPECT_GE(o.batidas, int(falhouEm / 50 / 4));  // the loop ran throughout
        EXPECT_EQ(ui::EsperaBanco::instancia().janela(), nullptr);
    }
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM t")).scalar().toInt(), 20000);
    qint64 recebidos = 0;
    servicos.backupFluxo(banco, [&](const char*, qint64 n) { recebidos += n; });
    EXPECT_GT(recebidos, 50000);
}

// A report that keeps a working server busy beyond the dead-peer time is not cut off, and
// shows no window: the server answers all along.
TEST_F(ServidorParado, ASlowCallOfAWorkingServerIsNotCutOff) {
    test::ArquivoDeLog log;
    Observa o;
    Query q(QStringLiteral(
        "EXECUTE BLOCK RETURNS (n INTEGER) AS DECLARE inicio TIMESTAMP; BEGIN "
        "inicio = CAST('NOW' AS TIMESTAMP); n = 0; "
        "WHILE (DATEDIFF(MILLISECOND FROM inicio TO CAST('NOW' AS TIMESTAMP)) < 8000) DO "
        "n = n + 1; SUSPEND; END"));
    int n = 0;
    try {
        n = q.scalar().toInt();
    } catch (const db::Error& e) {
        ADD_FAILURE() << "the slow call failed: " << e.what();
    }
    const qint64 durou = o.relogio.elapsed();
    // What a failure needs to be told apart: a question the server left unanswered is logged.
    std::printf("slow call: %lld ms, window at %lld ms (\"%s\"), %d ticks, longest gap %lld ms\n",
                static_cast<long long>(durou), static_cast<long long>(o.janelaEm),
                qPrintable(o.texto), o.batidas, static_cast<long long>(o.maiorIntervalo));
    for (const QString& l : log.linhas(QStringLiteral("servidor do banco de dados")))
        std::printf("%s\n", qPrintable(l));
    EXPECT_GT(n, 0);
    // Past the dead-peer time. The block's 8 s are the server's clock, read to the millisecond:
    // this end sees them a few milliseconds longer, or a millisecond shorter.
    EXPECT_GE(durou, 7900);
    EXPECT_EQ(o.janelaEm, -1);
    EXPECT_GE(o.batidas, 8000 / 50 / 4);
    EXPECT_TRUE(db::Connection::instance().isOpen());
}

// The idle check reconnecting to a hung server as the clerk clicks "Gravar": the check shows no
// window, the click never runs inside it and runs once it is over. A click of the display's own
// (xdotool under a real display; skipped offscreen).
TEST_F(ServidorParado, AClickAsTheIdleCheckReconnectsNeverRunsInsideIt) {
    if (QGuiApplication::platformName() != u"xcb" ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs a real display (QT_QPA_PLATFORM=xcb) and xdotool";
    test::LimiteDeTempo(std::chrono::seconds(240));  // a few times its length on a busy machine
    QWidget janela;
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), &janela);
    gravar->setFixedSize(200, 80);
    janela.resize(300, 200);
    janela.show();
    ASSERT_TRUE(test::ativaJanela(janela));
    bool verificando = false, durante = false;
    int cliques = 0;
    QObject::connect(gravar, &QPushButton::clicked, [&] {
        ++cliques;
        durante = durante || verificando;
    });
    Query::execute(QStringLiteral("SELECT 1 FROM rdb$database"));
    ::kill(servidor.pid, SIGSTOP);
    const QPoint alvo = gravar->mapToGlobal(gravar->rect().center());
    // Before the waiting window shows.
    QProcess::startDetached(
        QStringLiteral("bash"),
        {QStringLiteral("-c"),
         QStringLiteral("sleep 0.3; xdotool mousemove %1 %2 click 1").arg(alvo.x()).arg(alvo.y())});
    Observa o;
    {
        verificando = true;
        ui::EsperaBanco::Verificacao v;
        auto& c = db::Connection::instance();
        c.close();
        EXPECT_THROW(c.ensureOpen(), db::Error);
        verificando = false;
    }
    ::kill(servidor.pid, SIGCONT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cliques > 0; }, 10000));
    EXPECT_FALSE(durante);
    EXPECT_EQ(cliques, 1);
    EXPECT_EQ(o.janelaEm, -1);
}

// A server that hangs for a while and goes on: the wait and its end are in the log, so a stall
// that recovered is told from a lost server and from nothing at all.
TEST_F(ServidorParado, AStallThatRecoversIsLoggedWithItsEnd) {
    test::LimiteDeTempo(std::chrono::seconds(240));  // a few times its length on a busy machine
    test::ArquivoDeLog log;
    const pid_t pid = servidor.pid;
    Query::execute(QStringLiteral("SELECT 1 FROM rdb$database"));
    Observa o;
    ::kill(pid, SIGSTOP);
    // Goes on once the clerk has been shown the wait, before the dead-peer time.
    QObject::connect(&o.tique, &QTimer::timeout, [&] {
        if (o.janelaEm >= 0 && o.relogio.elapsed() > o.janelaEm + 1000) ::kill(pid, SIGCONT);
    });
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM t")).scalar().toInt(), 0);
    ::kill(pid, SIGCONT);
    EXPECT_GE(o.janelaEm, 0);
    EXPECT_EQ(log.linhas(QStringLiteral("não responde; a chamada aguarda")).size(), 1)
        << log.linhas(QString()).join(u'\n').toStdString();
    EXPECT_EQ(log.linhas(QStringLiteral("voltou a responder depois de")).size(), 1)
        << log.linhas(QString()).join(u'\n').toStdString();
    EXPECT_TRUE(db::Connection::instance().isOpen());
}

// A close asked again by an event that the waiting of the connection's own release runs (the
// program's exit when the display goes away there) finds the release under way and leaves it to
// finish: the attachment is released once, never from inside itself.
TEST_F(ServidorParado, AReleaseIsNeverReenteredFromItsOwnWait) {
    test::LimiteDeTempo(std::chrono::seconds(240));  // a few times its length on a busy machine
    struct Fecha final : db::Waiting {
        db::Connection* alvo = nullptr;
        int dentro = 0, passos = 0;
        bool proceed(db::WaitKind, std::chrono::milliseconds elapsed) override {
            ++passos;
            if (alvo && dentro++ == 0) alvo->close();  // returns at once
            return elapsed.count() == 0;               // a silent server is given up
        }
        void done() override {}
    } fecha;
    db::Connection outra;
    outra.open(servidor.params);
    Query(QStringLiteral("SELECT COUNT(*) FROM t"), outra).scalar();
    db::setWaiting(&fecha);
    fecha.alvo = &outra;
    ::kill(servidor.pid, SIGSTOP);  // the detach waits on it
    outra.close();
    ::kill(servidor.pid, SIGCONT);
    db::setWaiting(nullptr);
    EXPECT_GE(fecha.passos, 1);
    EXPECT_FALSE(outra.isOpen());
    // Opened again, the connection works as any.
    outra.open(servidor.params);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM t"), outra).scalar().toInt(), 0);
    outra.close();
}

}  // namespace
