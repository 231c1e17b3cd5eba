#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDate>
#include <source_location>
#include <stdexcept>

#include "core/ambiente/Sessao.h"
#include "core/usuarios/Log.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/AmbienteTeste.h"
#include "tests/support/Gravacao.h"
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
    // As the program writes it: in the save it records.
    static void gera(const QString& texto) {
        db::transact(db::Connection::instance(), [&] { GeraLog(texto); });
    }
    test::SchemaDatabase banco;
};

}  // namespace

TEST_F(Log, WritesTheTextUpperCasedAndCutWithUserServerDateAndCounterKey) {
    const db::Value antes = contador();
    gera(QString(195, QLatin1Char('a')) + QStringLiteral("çãoéíXYZ"));
    gera(QStringLiteral("Produto excluído da venda:12"));
    gera(QStringLiteral("Capacitor 10µF, straße, œuvre, ÿ"));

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
    gera(QStringLiteral("Alterou as configurações de vendas."));
    EXPECT_EQ(conta(), 0);
    EXPECT_EQ(contador(), antes);
}

TEST_F(Log, JoinsTheCallersTransaction) {
    {
        test::GravacaoAberta t;
        GeraLog(QStringLiteral("desfeito"));
        EXPECT_EQ(conta(), 1);  // seen inside the caller's transaction
    }                           // rolled back
    EXPECT_EQ(conta(), 0);
    test::Grava([&] { GeraLog(QStringLiteral("gravado")); });
    EXPECT_EQ(conta(), 1);
}

TEST_F(Log, ErrorsReachTheCaller) {
    // A text the database cannot hold fails loudly instead of being stored with "?".
    EXPECT_ANY_THROW(gera(QStringLiteral("Venda 1 \u4e2d")));
    EXPECT_EQ(conta(), 0);
}

// A line the program writes outside a save fails the suite, with login off too, where it would
// write nothing and the fault would go unseen.
TEST_F(Log, OutsideASaveFailsWithLoginOnOrOff) {
    for (const ChaveLogin login : {ChaveLogin::Ligado, ChaveLogin::Desligado}) {
        SCOPED_TRACE(int(login));
        AmbSessao().AMB_Login = login;
        const db::Value antes = contador();
        // A default location names no file: the call stands for the program's own.
        EXPECT_NONFATAL_FAILURE(
            EXPECT_THROW(TDmLogs::GeraLog(QStringLiteral("solta"), db::Connection::instance(),
                                          std::source_location{}),
                         std::logic_error),
            "fora de uma transação de gravação");
        EXPECT_EQ(contador(), antes);
        db::transact(db::Connection::instance(), [] {
            TDmLogs::GeraLog(QStringLiteral("gravada"), db::Connection::instance(),
                             std::source_location{});
        });
    }
    EXPECT_EQ(conta(), 1);
}
