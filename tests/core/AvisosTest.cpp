/*
 * Checks that a notice raised while a transaction is open reaches its listeners after the commit,
 * and is dropped if the transaction is undone. Writes and notices share one connection; the
 * fixture's listener turns what it hears into lines of text, which the first test compares with
 * what should have been heard by then. The second test adds a listener that throws and expects the
 * commit to succeed with its rows stored.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Avisos.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/Gravacao.h"
#include "tests/support/TestDatabase.h"

namespace {

class Avisos : public testing::Test {
protected:
    void SetUp() override {
        db::Query::execute(QStringLiteral("CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY)"));
        auto& a = core::Avisos::instancia();
        // ouvinte is the context object of both connections. The notifier is shared between tests,
        // and Qt drops the connections when ouvinte is destroyed, so no lambda keeps pointing at a
        // fixture that is gone.
        QObject::connect(&a, &core::Avisos::registroGravado, &ouvinte,
                         [this](const QString& tabela, qint64 id) { ouve("gravado", tabela, id); });
        QObject::connect(
            &a, &core::Avisos::documentoFinalizado, &ouvinte,
            [this](const QString& tabela, qint64 id) { ouve("finalizado", tabela, id); });
    }
    void ouve(const char* o, const QString& tabela, qint64 id) {
        // What a listener reads must be stored: no transaction of the writer is left open.
        if (db::Connection::instance().inTransaction()) ouvidos << QStringLiteral("EM TRANSAÇÃO");
        // The count alone would not prove a commit, since a connection also sees its own
        // uncommitted rows; the transaction check before it does that. "gravado t 1 1" reads as
        // row 1 announced and one row found.
        db::Query q(QStringLiteral("SELECT COUNT(*) FROM t WHERE id = :id"));
        const qint64 linhas = q.bind(QStringLiteral("id"), id).scalar().toInt();
        ouvidos << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(o), tabela).arg(id).arg(linhas);
    }
    static void grava(qint64 id, db::Connection& c) {
        db::Query::execute(QStringLiteral("INSERT INTO t (id) VALUES (:id)"),
                           {{QStringLiteral("id"), id}}, c);
        core::AnunciaRegistroGravado(QStringLiteral("t"), id, c);
    }

    test::TestDatabase banco;
    QObject ouvinte;
    QStringList ouvidos;
};

TEST_F(Avisos, HeardAfterTheCommitNeverAfterARollback) {
    db::Connection& c = db::Connection::instance();
    {
        test::GravacaoAberta t;
        grava(1, c);
        core::AnunciaDocumentoFinalizado(QStringLiteral("t"), 1, c);
        EXPECT_TRUE(ouvidos.isEmpty());
        t.commit();
    }
    EXPECT_EQ(ouvidos,
              (QStringList{QStringLiteral("gravado t 1 1"), QStringLiteral("finalizado t 1 1")}));
    ouvidos.clear();
    {
        test::GravacaoAberta t;
        grava(2, c);
        t.rollback();
    }
    {
        db::Transaction t;  // left without a commit, as a throw leaves it
        grava(3, c);
    }
    {
        db::Transaction t;  // the next commit carries nothing of the ones undone
        t.commit();
    }
    EXPECT_TRUE(ouvidos.isEmpty());
    grava(4, c);  // on its own: stored already
    EXPECT_EQ(ouvidos, QStringList{QStringLiteral("gravado t 4 1")});
}

// A listener's failure comes after the data is stored: the commit does not report it as lost.
TEST_F(Avisos, FailingListenerDoesNotFailTheCommit) {
    // Destroying outro at the end of the test disconnects the throwing listener, so later tests do
    // not meet it.
    QObject outro;
    QObject::connect(&core::Avisos::instancia(), &core::Avisos::registroGravado, &outro,
                     [](const QString&, qint64) { throw std::runtime_error("ouvinte falhou"); });
    db::Connection& c = db::Connection::instance();
    test::GravacaoAberta t;
    grava(1, c);
    grava(2, c);
    EXPECT_NO_THROW(t.commit());
    EXPECT_EQ(db::Query(QStringLiteral("SELECT COUNT(*) FROM t")).scalar().toInt(), 2);
}

}  // namespace
