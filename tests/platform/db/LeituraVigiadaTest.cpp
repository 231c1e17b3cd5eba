#include <gtest/gtest.h>

#include <QStringList>
#include <chrono>

#include "platform/db/Query.h"
#include "platform/db/Waiting.h"
#include "tests/platform/db/BancoDeLeitura.h"

using db::Query;
using std::chrono::milliseconds;

namespace {

// The waiting of the user's thread, scripted: counts what it is told and gives up at its n-th
// time when asked to.
class Leitura final : public db::Waiting {
public:
    bool proceed(db::WaitKind kind, milliseconds) override {
        EXPECT_EQ(kind, db::WaitKind::Reading);
        ++vezes;
        return desisteNa == 0 || vezes < desisteNa;
    }
    void done() override { ++encerradas; }
    int vezes = 0, encerradas = 0, desisteNa = 0;
};

QStringList le(const char* sql) {
    Query q(QString::fromLatin1(sql));
    q.exec();
    QStringList linhas;
    while (q.next()) linhas << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return linhas;
}

// A watched work's statements run aside and read their rows ahead in packets: the rows come the
// same as in place. Given up, the statement under way stops as cancelled, the next one of the work
// is refused, and once the work ends the connection reads on with nothing left of the stop.
void LeRetiraEDesiste() {
    test::BancoDeLeitura::criaLinhas();
    const char* const todas = "SELECT id, nome FROM t ORDER BY id DESC";
    const QStringList emLugar = le(todas);
    ASSERT_EQ(emLugar.size(), 5000);

    Leitura leitura;
    db::setWaiting(&leitura);
    {
        db::WatchedWork trabalho;
        EXPECT_EQ(le(todas), emLugar);
        EXPECT_EQ(le("SELECT id, nome FROM t WHERE id = 0"), QStringList());
        EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM t")).scalar().toInt(), 5000);
        EXPECT_FALSE(trabalho.cancelled());
    }
    EXPECT_EQ(leitura.encerradas, leitura.vezes > 0 ? 1 : 0);

    // Given up while a long list is read, the rows already read ahead are not handed out: the
    // next row fails as cancelled.
    Leitura paraNaLista;
    paraNaLista.desisteNa = 1;
    db::setWaiting(&paraNaLista);
    {
        db::WatchedWork trabalho;
        Query q(QStringLiteral("SELECT a.id, b.id FROM t a CROSS JOIN t b"));
        qint64 linhas = 0;
        try {
            q.exec();
            while (q.next()) ++linhas;
            ADD_FAILURE() << "not stopped";
        } catch (const db::Error& e) {
            EXPECT_TRUE(db::isCancelled(e)) << e.what();
        }
        EXPECT_LT(linhas, 5000 * 5000);
    }
    EXPECT_EQ(paraNaLista.encerradas, 1);

    // Five minutes of work by the server's own clock: far longer than the first time the waiting
    // is told, however busy the machine (a count of pairs was not, there).
    Leitura desiste;
    desiste.desisteNa = 1;
    db::setWaiting(&desiste);
    {
        db::WatchedWork trabalho;
        try {
            // One call that returns only once the work is done: not stopped, it succeeds.
            Query::execute(
                QStringLiteral("EXECUTE BLOCK AS DECLARE fim TIMESTAMP; BEGIN "
                               "fim = DATEADD(300 SECOND TO CAST('NOW' AS TIMESTAMP)); "
                               "WHILE (CAST('NOW' AS TIMESTAMP) < fim) DO fim = fim; END"));
            ADD_FAILURE() << "not stopped";
        } catch (const db::Error& e) {
            EXPECT_TRUE(db::isCancelled(e)) << e.what();
        }
        EXPECT_TRUE(trabalho.cancelled());
        try {
            Query(QStringLiteral("SELECT 1 FROM rdb$database")).scalar();
            ADD_FAILURE() << "not refused";
        } catch (const db::Error& e) {
            EXPECT_TRUE(db::isCancelled(e)) << e.what();
        }
    }
    EXPECT_EQ(desiste.encerradas, 1);
    db::setWaiting(nullptr);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM t")).scalar().toInt(), 5000);
    EXPECT_EQ(le(todas), emLugar);
}

class LeituraVigiada : public test::BancoDeLeitura {};

// Over the network the stop travels to the server.
TEST_P(LeituraVigiada, ReadsTheSameRowsAndAGiveUpStopsTheStatementUnderWay) {
    LeRetiraEDesiste();
}

INSTANTIATE_TEST_SUITE_P(Bancos, LeituraVigiada,
                         testing::Values(test::Banco::Embutido, test::Banco::NaRede),
                         test::NomeBanco);

}  // namespace
