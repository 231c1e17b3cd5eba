/*
 * Runs statements against a database of the test's own and checks what comes back: values, nulls,
 * errors, transactions and a connection that is closed or cut. Statements go through Query on the
 * shared connection, db::Connection::instance(), unless a test hands over another one, so an open
 * db::Transaction takes in whatever runs until it ends. The fixture makes table t before each of
 * its tests, and those tests write rows and read them back. The SqlParams tests only parse text
 * and need no database, and the last test makes a database itself because it changes a setting of
 * the file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/Query.h"
#include "platform/db/SqlParams.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDatabase.h"

using db::Currency;
using db::Query;
using db::Value;

namespace {

// GoogleTest builds a new fixture object for each test, so each starts with an empty t and can
// reuse ids such as 1 without clashing with another test.
class QueryTest : public ::testing::Test {
protected:
    // One column for each type under test. Only id is required, so a test inserts just the columns
    // it checks and the others stay null.
    void SetUp() override {
        Query::execute(
            "create table t (id integer not null primary key, n2 numeric(15,2), n4 numeric(18,4), "
            "d2 decimal(9,2), txt varchar(40), ch char(6), big bigint, dbl double precision, "
            "dt date, tm time, ts timestamp, memo blob sub_type 1, bin blob sub_type 0)");
    }
    // As a member it is constructed before SetUp() runs, which the create table there depends on.
    // Its params() also let a test open a second attachment to the same file.
    test::TestDatabase database;
};

// The samples include 2,675, which a binary double cannot hold exactly, and -1234567,8912, which
// uses all four decimals of n4. A detour through floating point could show up here as a changed
// digit.
TEST_F(QueryTest, NumericColumnsRoundTripExactly) {
    const char* cases[] = {"0,29", "1,15", "2,675", "1234567,89", "-0,01", "-1234567,8912", "0"};
    int id = 0;
    for (const char* text : cases) {
        // The result is dereferenced without a check, so a text added to the list must be one that
        // parse() accepts, with a decimal comma.
        const Currency c = *Currency::parse(QString::fromUtf8(text));
        // The keys run from 1 to 7 here, which leaves 100 free for the two-decimal row further
        // down.
        Query::execute("insert into t (id, n4) values (:id, :v)", {{"id", ++id}, {"v", c}});
        Query q("select n4 from t where id = :id");
        q.bind("id", id);
        const Value v = q.scalar();
        // The type is checked apart from the amount, since toCurrency() alone would not tell
        // whether the column arrived as another type and was converted.
        EXPECT_EQ(v.type(), Value::Type::Currency) << text;
        EXPECT_EQ(v.toCurrency(), c) << text;
    }
    // Two-decimal columns keep their cents exactly as well.
    Query::execute("insert into t (id, n2, d2) values (100, :a, :b)",
                   {{"a", *Currency::parse(u"1234567,89")}, {"b", *Currency::parse(u"-0,29")}});
    Query q("select n2, d2 from t where id = 100");
    q.exec();
    ASSERT_TRUE(q.next());
    // Columns are found by name whatever the case: N2 and d2 both match. The second argument of
    // toString() turns on the dots between thousands.
    EXPECT_EQ(q.value("N2").toCurrency().toString(2, true), "1.234.567,89");
    EXPECT_EQ(q.value("d2").toCurrency().toString(2), "-0,29");
}

TEST_F(QueryTest, TypedValuesRoundTrip) {
    const QString memo = QString(40000, QChar(u'ç'));  // longer than an inline parameter
    // The length is given because the first byte is zero: three escaped bytes, a space and six
    // letters make 10. Without it the constructor would stop at that zero and the array would be
    // empty.
    const QByteArray bin("\x00\x01\xff binary", 10);
    const QDateTime ts(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    Query ins(
        "insert into t (id, txt, ch, big, dbl, dt, tm, ts, memo, bin) "
        "values (1, :txt, :ch, :big, :dbl, :dt, :tm, :ts, :memo, :bin)");
    // bind() returns the query, so calls chain. The bigint is beyond the 32-bit limit of
    // 2147483647, so a value narrowed to int on the way would not come back equal.
    ins.bind("txt", "Ação Única: preço é R$ 1,50")
        .bind("ch", "ab")
        .bind("big", qint64(9000000000LL))
        .bind("dbl", 0.1)
        .bind("dt", QDate(1899, 12, 30))
        .bind("tm", QTime(7, 5, 3))
        .bind("ts", ts)
        .bind("memo", memo)
        .bind("bin", bin);
    ins.exec();
    EXPECT_EQ(ins.rowsAffected(), 1);

    Query q("select txt, ch, big, dbl, dt, tm, ts, memo, bin, n2 from t");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Ação Única: preço é R$ 1,50");
    EXPECT_EQ(q.value(1).toString(), "ab    ");  // CHAR keeps its padding
    EXPECT_EQ(q.value(2).toInt(), 9000000000LL);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0.1);
    EXPECT_EQ(q.value(4).toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(q.value(5).toTime(), QTime(7, 5, 3));
    EXPECT_EQ(q.value(6).toDateTime(), ts);
    EXPECT_EQ(q.value(7).toString(), memo);
    EXPECT_EQ(q.value(8).toBytes(), bin);
    // n2 was left out of the insert, so it must read as null rather than as zero.
    EXPECT_TRUE(q.value(9).isNull());
    EXPECT_FALSE(q.next());

    // The column descriptions are read after next() has returned false, so they must outlast the
    // rows. The table's name comes back as T because the server stores unquoted names in capitals.
    const auto& cols = q.columns();
    EXPECT_EQ(cols[0].relation, "T");
    EXPECT_EQ(cols[0].length, 40);
    EXPECT_EQ(cols[1].length, 6);
    EXPECT_TRUE(cols[7].textBlob);
}

TEST_F(QueryTest, DateOrTimeThatIsNoneGoesAsNull) {
    Query ins("insert into t (id, dt, tm, ts) values (1, :dt, :tm, :ts)");
    // A parameter can also be bound by position, counted from zero: dt is 0, tm is 1, so 2 is ts.
    ins.bind("dt", QDate()).bind("tm", QTime()).bind(2, QDateTime());
    ins.exec();
    Query q("select dt, tm, ts from t where id = 1");
    q.exec();
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(q.value(i).isNull()) << i;
    q.close();

    // A range from a date that is none matches nothing rather than everything since day zero.
    Query::execute("insert into t (id, dt) values (2, :d)", {{"d", QDate(2024, 5, 1)}});
    // Row 2 is dated 2024-05-01 and would fall in the range if the missing start were sent as some
    // early date. Sent as null, the comparison is unknown and the count is 0. Row 1 has no date
    // and could not match either way.
    Query faixa("select count(*) from t where dt between :de and :ate");
    faixa.bind("de", QDate()).bind("ate", QDate(2030, 1, 1));
    EXPECT_EQ(faixa.scalar().toInt(), 0);

    // A column that must have a date refuses it loudly.
    Query::execute("create table obrigatoria (dt date not null)");
    EXPECT_THROW(Query::execute("insert into obrigatoria (dt) values (:d)", {{"d", QDate()}}),
                 std::exception);
}

TEST_F(QueryTest, TextOutsideWin1252IsAClearError) {
    try {
        Query::execute("insert into t (id, txt) values (1, :t)",
                       {{"t", QString::fromUtf8("Łódź")}});
        // FAIL() leaves the test at once, so the checks below run only after the expected error.
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(
            e.message().startsWith("O texto contém um caractere que o banco de dados não aceita"))
            << e.message().toStdString();
    }
    // The refused text must leave no row behind, not even one with an altered or empty txt.
    EXPECT_EQ(Query("select count(*) from t").scalar().toInt(), 0);
    // "€" is part of WIN1252 and round-trips.
    Query::execute("insert into t (id, txt) values (2, :t)", {{"t", QString::fromUtf8("€ ß")}});
    EXPECT_EQ(Query("select txt from t").scalar().toString(), QString::fromUtf8("€ ß"));
}

TEST_F(QueryTest, TransactionCommitsOrLeavesNoTrace) {
    {
        // The queries in this block name no transaction: they join the one open on their
        // connection.
        db::Transaction tr;
        Query::execute("insert into t (id) values (1)");
        // Inside the transaction its own rows are visible.
        EXPECT_EQ(Query("select count(*) from t").scalar().toInt(), 1);
    }  // no commit: rolled back
    EXPECT_EQ(Query("select count(*) from t").scalar().toInt(), 0);

    try {
        db::Transaction tr;
        Query::execute("insert into t (id) values (1)");
        // The throw skips commit(), and unwinding destroys tr before the handler runs, so the
        // first insert is rolled back too. Key 1 was free to begin with only because the block
        // above left no row.
        Query::execute("insert into t (id) values (1)");  // duplicate key
        tr.commit();
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(Query("select count(*) from t").scalar().toInt(), 0);

    db::Transaction tr;
    // A connection takes one transaction at a time. The refused second one must not disturb the
    // first, which still inserts and commits below.
    EXPECT_THROW(db::Transaction second, db::Error);
    Query::execute("insert into t (id) values (7)");
    tr.commit();
    // tr is still in scope here: it is commit() that ends the transaction, not the destructor.
    EXPECT_FALSE(db::Connection::instance().inTransaction());
    EXPECT_EQ(Query("select id from t").scalar().toInt(), 7);
}

// A save of two inserts whose connection goes between them (a keep-alive reconnect, or the link
// cut from outside) must leave nothing: the second insert may not run and commit on its own.
TEST_F(QueryTest, ConnectionLostInsideATransactionLeavesNoRow) {
    auto& c = db::Connection::instance();
    // The first cut goes through the connection object, which therefore knows of it. The second
    // happens on the server, so the object learns of it only when a statement fails.
    const auto cortes = {
        std::pair<const char*, std::function<void()>>{"closed and reopened",
                                                      [&c] { c.close(), c.ensureOpen(); }},
        {"cut by another attachment",
         [&] {
             const qint64 id =
                 Query("select current_connection from rdb$database").scalar().toInt();
             // A second attachment does the cutting, as the shared connection is the one to be
             // cut. Deleting its row from mon$attachments makes the server end that attachment.
             db::Connection outra;
             outra.open(database.params());
             Query corta("delete from mon$attachments where mon$attachment_id = :id", outra);
             corta.bind("id", id).exec();
         }},
    };
    for (const auto& [nome, corta] : cortes) {
        SCOPED_TRACE(nome);
        {
            db::Transaction tr;
            Query::execute("insert into t (id) values (1)");
            corta();
            // Outside a transaction a closed connection reopens for the next statement. Here that
            // would let row 2 commit without row 1, so the statement must throw instead.
            EXPECT_THROW(Query::execute("insert into t (id) values (2)"), db::Error);
            // A second try is refused as well: the transaction stays broken, even if the caller
            // swallows the first error.
            EXPECT_THROW(Query::execute("insert into t (id) values (3)"), db::Error);
            EXPECT_TRUE(tr.isBroken());
            EXPECT_THROW(tr.commit(), db::Error);
            // Even after the failed commit the connection counts as in a transaction until tr is
            // destroyed, so a later statement in the same scope cannot slip through as a
            // standalone one.
            EXPECT_TRUE(c.inTransaction());
        }
        EXPECT_FALSE(c.inTransaction());
        // This count also shows that the connection works again, which the next round of the loop
        // needs.
        EXPECT_EQ(Query("select count(*) from t").scalar().toInt(), 0);
    }
}

TEST_F(QueryTest, StatementReusedWithNewParameters) {
    Query ins("insert into t (id, txt) values (:id, :txt)");
    // One statement runs fifty times. Both parameters are bound anew before each exec(), so no
    // value of the previous row may linger.
    for (int i = 1; i <= 50; ++i) ins.bind("id", i).bind("txt", QString::number(i)).exec();
    Query q("select count(*), sum(id) from t where txt <> :skip and id > :min");
    q.bind("skip", "7").bind("min", 0);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 49);
    // The ids 1 to 50 add up to 1275, and the row with txt 7 is left out: 49 rows and a sum of
    // 1268.
    EXPECT_EQ(q.value(1).toInt(), 1275 - 7);
}

TEST_F(QueryTest, InsertReturningGivesTheRow) {
    Query q("insert into t (id, txt) values (5, 'x') returning id, txt");
    q.exec();
    // The returned values are read like a select's single row, with next() before value() and a
    // second next() that ends it.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("ID").toInt(), 5);
    EXPECT_FALSE(q.next());
}

TEST_F(QueryTest, ClosedConnectionReopensOnTheNextStatement) {
    // With no transaction open the insert is committed on its own, so the row survives the close
    // below.
    Query::execute("insert into t (id) values (1)");
    db::Connection::instance().close();
    EXPECT_FALSE(db::Connection::instance().isOpen());
    EXPECT_EQ(Query("select count(*) from t").scalar().toInt(), 1);
    EXPECT_TRUE(db::Connection::instance().isOpen());
}

TEST_F(QueryTest, UnknownParameterAndBadSqlAreErrors) {
    Query q("select id from t where id = :id");
    // A wrong name fails at bind(), before anything reaches the server.
    EXPECT_THROW(q.bind("nope", 1), db::Error);
    EXPECT_THROW(Query("select nothing from nowhere").exec(), db::Error);
}

TEST(SqlParams, NamesOutsideLiteralsAndCommentsBecomeMarkers) {
    // names holds each parameter once, in capitals and in order of first use; order holds, for
    // each marker, its index in names. In the first case :a, :B, :a give names A, B and order 0,
    // 1, 0. The create procedure text stays whole, since the colons in its body mark the
    // procedure's own variables.
    struct Case {
        const char* sql;
        const char* expected;
        QStringList names;
        std::vector<int> order;
    } cases[] = {
        {"select * from t where a = :a and b = :B or a = :a",
         "select * from t where a = ? and b = ? or a = ?",
         {"A", "B"},
         {0, 1, 0}},
        {"select ':x', \"col:y\" from t -- :z\nwhere a=:p /* :q */",
         "select ':x', \"col:y\" from t -- :z\nwhere a=? /* :q */",
         {"P"},
         {0}},
        {"select 'it''s :no' from t where x = :yes",
         "select 'it''s :no' from t where x = ?",
         {"YES"},
         {0}},
        {"create procedure p returns (r int) as begin r = :r; end",
         "create procedure p returns (r int) as begin r = :r; end",
         {},
         {}},
    };
    for (const auto& c : cases) {
        // Only parsing happens here, so the tables named in the cases need not exist.
        const db::SqlParams p = db::parseSqlParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
        EXPECT_EQ(p.order, c.order) << c.sql;
    }
}

// WITH LOCK is told from the statement's own words: a literal, a quoted name or a comment that
// says it is not a row lock, and a lock split over lines or with a comment between still is.
TEST(SqlParams, WithLockOutsideLiteralsAndComments) {
    // Words count whole: t_with lock_x contains the letters of a lock but is a table and its
    // alias. A lock inside an execute block counts like one in a plain select.
    const struct {
        const char* sql;
        bool withLock;
    } cases[] = {
        {"select n from t where id = :id with lock", true},
        {"SELECT n FROM t WHERE id = :id FOR UPDATE WITH\n  LOCK", true},
        {"select n from t with /* the row */ lock", true},
        {"select n from t where obs = 'with lock'", false},
        {"select n as \"with lock\" from t", false},
        {"select n from t -- with lock\n", false},
        {"select n from t_with lock_x", false},
        {"execute block returns (n int) as begin for select n from t with lock into :n do "
         "suspend; end",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::parseSqlParams(QString::fromUtf8(c.sql)).withLock, c.withLock) << c.sql;
}

}  // namespace

namespace {

TEST(ConnectionForcedWrites, SwitchesTheFileHeader) {
    test::TestDatabase database;  // created without forced writes
    // A lambda, so that the value is queried afresh on each call, before and after the switch.
    auto forced = [] {
        return db::Query("select mon$forced_writes from mon$database").scalar().toInt();
    };
    // The attachment's own answer agrees with the monitoring table's, both ways.
    EXPECT_EQ(forced(), 0);
    EXPECT_FALSE(db::Connection::instance().forcedWrites());
    // The switch is given the database's parameters, and the connection is opened again before the
    // new value is read from both sources.
    db::Connection::instance().setForcedWrites(database.params(), true);
    db::Connection::instance().open(database.params());
    EXPECT_EQ(forced(), 1);
    EXPECT_TRUE(db::Connection::instance().forcedWrites());
}

}  // namespace
