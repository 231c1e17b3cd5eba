#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

namespace test {

// Where a reading test runs: a fresh embedded database, or one on the loopback server the test
// command starts, where every call of the user's thread goes to the connection's thread.
enum class Banco { Embutido, NaRede };

// The process connection open on a fresh database of the test's parameter while it runs;
// without the server (CORVANE_TEST_SERVER) the network case is skipped.
class BancoDeLeitura : public testing::TestWithParam<Banco> {
public:
    // Table t of 5,000 rows: id, 'Linha ' || id, id / 7 to the cent, a text blob every 37th row
    // (40,000 characters, longer than one segment, every 1000th) and a binary one every 41st.
    static void criaLinhas() {
        db::Query::execute(QStringLiteral(
            "CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, nome VARCHAR(40), valor "
            "NUMERIC(15,2), memo BLOB SUB_TYPE 1, dado BLOB SUB_TYPE 0)"));
        db::Query::execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 5000) DO BEGIN "
            "INSERT INTO t (id, nome, valor, memo, dado) VALUES (:i, 'Linha ' || :i, :i / 7.0, "
            "IIF(MOD(:i, 37) = 0, 'Memória ' || :i, NULL), IIF(MOD(:i, 41) = 0, x'00FF7F80', "
            "NULL)); i = i + 1; END END"));
        db::Query longo(QStringLiteral("UPDATE t SET memo = :memo WHERE MOD(id, 1000) = 0"));
        longo.bind(QStringLiteral("memo"), QString(40000, QChar(u'ç'))).exec();
    }

protected:
    void SetUp() override {
        if (GetParam() == Banco::Embutido) {
            embutido_.emplace();
            params_ = embutido_->params();
            return;
        }
        const QString servidor = qEnvironmentVariable("CORVANE_TEST_SERVER");  // "host/port"
        if (servidor.isEmpty())
            GTEST_SKIP() << "CORVANE_TEST_SERVER not set (the test command sets it)";
        params_.password = qEnvironmentVariable("CORVANE_DB_PASSWORD");
        params_.database = servidor + u':' + pasta_.filePath(QStringLiteral("corvane.fdb"));
        db::Connection::instance().createDatabase(params_, false);
        naRede_ = true;
    }
    void TearDown() override {
        if (naRede_) db::Connection::instance().close();
        embutido_.reset();
    }
    const db::ConnectionParams& params() const { return params_; }

private:
    std::optional<TestDatabase> embutido_;
    QTemporaryDir pasta_;
    db::ConnectionParams params_;
    bool naRede_ = false;
};

inline std::string NomeBanco(const testing::TestParamInfo<Banco>& i) {
    return i.param == Banco::Embutido ? "Embedded" : "OverTheNetwork";
}

}  // namespace test
