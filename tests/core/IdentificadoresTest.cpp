/*
 * Exercises the routines that hand out keys and codes and look records up by them, against a real
 * test database. The first group reads the largest value in a table and adds one; the second draws
 * from named rows of the controle table, inside the caller's transaction. The last two tests open
 * further connections to the same database and run draws on other threads, to show that concurrent
 * callers get distinct, consecutive numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <stdexcept>
#include <thread>

#include "core/Identificadores.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/support/Concorrencia.h"
#include "tests/support/Gravacao.h"
#include "tests/support/TestDatabase.h"

using namespace core;

namespace {

// The tables these routines reach, as the base script declares them (only the columns used).
void criaTabelas() {
    for (const char* ddl : {
             "CREATE TABLE controle (campo VARCHAR(31) NOT NULL, valor INTEGER, "
             "CONSTRAINT PK_CONTROLE PRIMARY KEY (campo))",
             "CREATE TABLE produtos (id_produto INTEGER NOT NULL PRIMARY KEY, codigo CHAR(15))",
             "CREATE TABLE fornecedores (id_fornecedor INTEGER NOT NULL PRIMARY KEY, "
             "codigo INTEGER, razao VARCHAR(50))",
         })
        db::Query::execute(QString::fromUtf8(ddl));
}

void insereFornecedor(int id, int codigo, const QString& razao) {
    db::Query::execute(QStringLiteral("INSERT INTO fornecedores (id_fornecedor, codigo, razao) "
                                      "VALUES (:id, :codigo, :razao)"),
                       {{QStringLiteral("id"), id},
                        {QStringLiteral("codigo"), codigo},
                        {QStringLiteral("razao"), razao}});
}

// Gives a null value both when the counter has no row and when its row holds NULL.
db::Value valorControle(const QString& campo) {
    db::Query q(QStringLiteral("SELECT valor FROM controle WHERE campo = :campo"));
    q.bind(QStringLiteral("campo"), campo);
    return q.scalar();
}

class Identificadores : public testing::Test {
protected:
    // The banco member is constructed with the fixture, before SetUp runs, so the database exists
    // by the time the tables are created.
    void SetUp() override { criaTabelas(); }
    test::TestDatabase banco;
};

}  // namespace

// An empty table starts at 1. Gaps are not filled: ids 3 and 41 give 42, and codes 10 and 2 give
// 11.
TEST_F(Identificadores, NextIdIsTheMaximumPlusOne) {
    EXPECT_EQ(RetornaProximoId("fornecedores", "id_fornecedor"), 1);
    EXPECT_EQ(RetornaProximoCodigo("fornecedores"), 1);
    insereFornecedor(3, 10, QStringLiteral("A"));
    insereFornecedor(41, 2, QStringLiteral("B"));
    EXPECT_EQ(RetornaProximoId("fornecedores", "id_fornecedor"), 42);
    EXPECT_EQ(RetornaProximoCodigo("fornecedores", "codigo"), 11);
}

TEST_F(Identificadores, SeesTheCallersUncommittedRows) {
    {
        // Never committed, so leaving the block undoes the insert: the next id is 8 inside and 1
        // again after it.
        test::GravacaoAberta t;
        insereFornecedor(7, 7, QStringLiteral("A"));
        EXPECT_EQ(RetornaProximoId("fornecedores", "id_fornecedor"), 8);
    }
    EXPECT_EQ(RetornaProximoId("fornecedores", "id_fornecedor"), 1);
}

TEST_F(Identificadores, CodeInUseAndKeyByCode) {
    insereFornecedor(1, 0, QStringLiteral("Sem código"));
    insereFornecedor(2, 5, QStringLiteral("Alfa Ltda"));
    // Code 0 stands for no code, so it is never in use, even though supplier 1 holds it and the id
    // asked about is 9.
    EXPECT_FALSE(VerificaCodigoEmUso("fornecedores", 0, "id_fornecedor", 9));
    EXPECT_FALSE(VerificaCodigoEmUso("fornecedores", 5, "id_fornecedor", 2));  // itself
    EXPECT_TRUE(VerificaCodigoEmUso("fornecedores", 5, "id_fornecedor", 3));
    EXPECT_FALSE(VerificaCodigoEmUso("fornecedores", 6, "id_fornecedor", 3));

    EXPECT_EQ(RetornaIdPorCodigo("fornecedores", "id_fornecedor", 5), 2);
    // A missing key is -1 and a missing name is an empty string; neither raises an error.
    EXPECT_EQ(RetornaIdPorCodigo("fornecedores", "id_fornecedor", 99), -1);
    EXPECT_EQ(RetornaRazaoFornecedor(5), QStringLiteral("Alfa Ltda"));
    EXPECT_EQ(RetornaRazaoFornecedor(99), QString());
}

TEST_F(Identificadores, ProductKeyByStoredCode) {
    // The column is CHAR(15) and holds the code aligned to the right, so the search text is passed
    // with the same leading spaces.
    db::Query::execute(QStringLiteral("INSERT INTO produtos (id_produto, codigo) VALUES (4, :c)"),
                       {{QStringLiteral("c"), QStringLiteral("            123")}});
    EXPECT_EQ(RetornaIdProduto(QStringLiteral("            123")), 4);
    EXPECT_EQ(RetornaIdProduto(QStringLiteral("            124")), -1);
}

// A value drawn as the program draws it: in a save.
qint64 proximo(const char* campo) {
    return test::Grava([&] { return GeraProximoValorControle(QString::fromLatin1(campo)); });
}

TEST_F(Identificadores, CounterIsCreatedAndNamedInUpperCase) {
    EXPECT_EQ(proximo("id_log"), 1);
    EXPECT_EQ(proximo("ID_LOG"), 2);
    EXPECT_EQ(valorControle(QStringLiteral("ID_LOG")).toInt(), 2);
    // The lookup by the lower-case name finds nothing, which proves that both draws used the one
    // upper-case row.
    EXPECT_TRUE(valorControle(QStringLiteral("id_log")).isNull());

    db::Query::execute(
        QStringLiteral("INSERT INTO controle (campo, valor) VALUES ('ID_KIT', NULL)"));
    // A counter whose stored value is NULL is treated like an absent one and starts at 1.
    EXPECT_EQ(proximo("ID_KIT"), 1);
}

// The draw belongs to the caller's transaction: the 2 taken in the abandoned save is given out
// again, so a rollback leaves no gap in the numbering.
TEST_F(Identificadores, CounterRolledBackWithTheCaller) {
    EXPECT_EQ(proximo("ID_KIT"), 1);
    {
        test::GravacaoAberta t;
        EXPECT_EQ(GeraProximoValorControle(QStringLiteral("ID_KIT")), 2);
    }
    EXPECT_EQ(proximo("ID_KIT"), 2);
}

TEST_F(Identificadores, CounterGivesUpWithAMessageWhenItCannotWrite) {
    db::Query::execute(QStringLiteral("DROP TABLE controle"));
    try {
        GeraProximoValorControle(QStringLiteral("ID_LOG"));
        FAIL() << "sem erro";
    } catch (const std::runtime_error& e) {
        // Only the start is compared, because the rest of the message is the database's own error
        // text.
        EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QStringLiteral(
            "Não foi possível gerar o próximo valor do contador ID_LOG, mensagem de erro:")))
            << e.what();
    }
}

// A second workstation takes the counter while the first holds it uncommitted: it waits, loses
// the compare, reads again and gets the next number.
TEST_F(Identificadores, CounterRaceWaitsAndRetries) {
    // Drawn and committed first so that the row exists and both sides compete to update it, not to
    // create it.
    ASSERT_EQ(proximo("ID_ITEM_VENDA"), 1);
    // Each side needs a connection of its own to hold a separate transaction, and monitor watches
    // from a third while the other two are busy.
    db::Connection outra, monitor;
    outra.open(banco.params());
    monitor.open(banco.params());

    test::GravacaoAberta primeira;
    ASSERT_EQ(GeraProximoValorControle(QStringLiteral("ID_ITEM_VENDA")), 2);

    auto segunda = std::async(std::launch::async, [&] {
        return db::transact(outra, [&] {
            return GeraProximoValorControle(QStringLiteral("ID_ITEM_VENDA"), outra);
        });
    });

    // Commit only once the second one is blocked on the row the first holds.
    EXPECT_TRUE(test::AguardaOutraConexaoBloqueada(monitor, QStringLiteral("UPDATE controle")));
    // Reached even if the wait above fails, because EXPECT_TRUE does not leave the test. Leaving
    // early would hang: the std::async future is destroyed before primeira, and its destructor
    // waits for a thread still blocked on the row that primeira holds.
    primeira.commit();

    // The second caller first read 1 and aimed for 2, and must end with 3. get() also rethrows
    // here an exception raised on the other thread.
    EXPECT_EQ(segunda.get(), 3);
    EXPECT_EQ(valorControle(QStringLiteral("ID_ITEM_VENDA")).toInt(), 3);
}

// Two workstations taking values as fast as they can, starting from an absent counter, never
// share a number and never skip one.
TEST_F(Identificadores, CounterUnderContentionHandsOutEachValueOnce) {
    db::Connection a, b;
    a.open(banco.params());
    b.open(banco.params());
    constexpr int kPorEstacao = 300;
    // Each value is drawn in its own transaction, so the row is released between draws and the two
    // threads can interleave.
    const auto toma = [](db::Connection* c) {
        std::vector<qint64> valores;
        for (int i = 0; i < kPorEstacao; ++i)
            valores.push_back(db::transact(
                *c, [&] { return GeraProximoValorControle(QStringLiteral("ID_LOG"), *c); }));
        return valores;
    };
    auto fa = std::async(std::launch::async, toma, &a);
    auto fb = std::async(std::launch::async, toma, &b);
    std::vector<qint64> todos = fa.get();
    const std::vector<qint64> deB = fb.get();
    todos.insert(todos.end(), deB.begin(), deB.end());
    std::sort(todos.begin(), todos.end());
    ASSERT_EQ(todos.size(), size_t(2 * kPorEstacao));
    // Once sorted, the 600 values must be exactly 1 to 600; a repeated or skipped number breaks
    // the match at its position.
    for (size_t i = 0; i < todos.size(); ++i) ASSERT_EQ(todos[i], qint64(i) + 1);
}
