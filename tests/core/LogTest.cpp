#include <gtest/gtest.h>

#include <QDate>

#include "core/ambiente/Sessao.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/SchemaDatabase.h"

using db::Query;

namespace {

qint64 conta() {
    return Query(QStringLiteral("SELECT COUNT(*) FROM log_usuarios")).scalar().toInt();
}
db::Value contador() {
    return Query(QStringLiteral("SELECT valor FROM controle WHERE campo = 'ID_LOG'")).scalar();
}

class Log : public testing::Test {
protected:
    void SetUp() override {
        test::ReiniciaAmbiente();
        AmbSessao().AMB_Login = ChaveLogin::Ligado;
        AmbSessao().AMB_IdUsuario = 7;
    }
    void TearDown() override { test::ReiniciaAmbiente(); }
    test::SchemaDatabase banco;
};

}  // namespace

TEST_F(Log, WritesTheTextUpperCasedAndCutWithUserServerDateAndCounterKey) {
    const db::Value antes = contador();
    GeraLog(QString(195, QLatin1Char('a')) + QStringLiteral("çãoéíXYZ"));
    GeraLog(QStringLiteral("Produto excluído da venda:12"));
    GeraLog(QStringLiteral("Capacitor 10µF, straße, œuvre, ÿ"));

    Query q(
        QStringLiteral("SELECT id_log, id_usuario, descricao, data, hora FROM log_usuarios"
                       " ORDER BY id_log"));
    q.exec();
    ASSERT_TRUE(q.next());
    const qint64 primeiro = q.value(0).toInt();
    EXPECT_EQ(primeiro, antes.toInt() + 1);
    EXPECT_EQ(q.value(1).toInt(), 7);
    EXPECT_EQ(q.value(2).toString(), QString(195, QLatin1Char('A')) + QStringLiteral("ÇÃOÉÍ"));
    EXPECT_EQ(q.value(3).toDate(), QDate::currentDate());
    EXPECT_TRUE(q.value(4).toTime().isValid());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), primeiro + 1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("PRODUTO EXCLUÍDO DA VENDA:12"));
    // Letters whose capitals the database cannot hold stay as they are.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("CAPACITOR 10µF, STRAßE, ŒUVRE, Ÿ"));
    EXPECT_EQ(contador().toInt(), primeiro + 2);
}

TEST_F(Log, LoginOffWritesNothingAndLeavesTheCounter) {
    AmbSessao().AMB_Login = ChaveLogin::Desligado;
    const db::Value antes = contador();
    GeraLog(QStringLiteral("Alterou as configurações de vendas."));
    EXPECT_EQ(conta(), 0);
    EXPECT_EQ(contador(), antes);
}

TEST_F(Log, JoinsTheCallersTransaction) {
    {
        db::Transaction t;
        GeraLog(QStringLiteral("desfeito"));
        EXPECT_EQ(conta(), 1);  // seen inside the caller's transaction
    }                           // rolled back
    EXPECT_EQ(conta(), 0);
    {
        db::Transaction t;
        GeraLog(QStringLiteral("gravado"));
        t.commit();
    }
    EXPECT_EQ(conta(), 1);
}

TEST_F(Log, ErrorsReachTheCaller) {
    // A text the database cannot hold fails loudly instead of being stored with "?".
    EXPECT_ANY_THROW(GeraLog(QStringLiteral("Venda 1 \u4e2d")));
    EXPECT_EQ(conta(), 0);
}
