/*
 * Exercises the in-memory dataset without a database: cursor movement, sorting, filtering,
 * aggregates, calculated fields and the change log. A small fixture builds three typed columns and
 * appends rows, and the tests then drive one shared cursor whose position affects nearly all later
 * calls. Reading, editing and removing act on the current record, so the order of the calls
 * matters. Expected row orders are compared as lists of ids, a walk that itself moves the cursor.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/DataSet.h"

using db::Currency;
using db::DataSet;
using db::FieldDef;
using db::Value;
using T = db::Value::Type;

namespace {

// A dataset that lives only in memory: ID, NOME, VALOR, with rows in the given order.
struct Sample {
    DataSet ds;
    // Fields are defined before createDataSet, and rows are appended after it. A null pointer for
    // a name or amount becomes a null value, which differs from empty text or zero. The appends
    // are logged as changes, so a test that counts changes must merge the log first.
    explicit Sample(std::initializer_list<std::tuple<int, const char*, const char*>> rows) {
        ds.addField("ID", T::Int, "Código");
        ds.addField("NOME", T::Text, "Nome");
        ds.addField("VALOR", T::Currency, "Valor");
        ds.createDataSet();
        for (auto [id, nome, valor] : rows) {
            ds.appendRecord(
                {{"ID", id},
                 {"NOME", nome ? Value(nome) : Value()},
                 {"VALOR", valor ? Value(*Currency::parse(QString::fromUtf8(valor))) : Value()}});
        }
        // Appending leaves the cursor on the new row, so it is put back at the start for the
        // tests.
        ds.first();
    }
    // Walks the visible rows in the active order and leaves the cursor at the end. A test that
    // needs a given record afterwards has to position itself again.
    std::vector<qint64> ids() {
        std::vector<qint64> out;
        for (ds.first(); !ds.eof(); ds.next()) out.push_back(ds.field("ID").asInteger());
        return out;
    }
};

using Ids = std::vector<qint64>;

}  // namespace

TEST(DataSet, WalksRecordsBothWaysAndLocates) {
    Sample s{{1, "ANA", "10"}, {2, "BIA", "20"}, {3, "CAIO", "30"}};
    EXPECT_EQ(s.ids(), (Ids{1, 2, 3}));
    EXPECT_TRUE(s.ds.eof());
    // Reaching the end keeps the cursor on the last record; eof only says that a move past it was
    // tried.
    EXPECT_EQ(s.ds.recNo(), 3);

    s.ds.last();
    Ids back;
    // bof turns true only when prior() is called on the first record, not on arriving there, which
    // is why the loop still collects id 1.
    while (!s.ds.bof()) {
        back.push_back(s.ds.field("id").asInteger());  // names are not case-sensitive
        s.ds.prior();
    }
    EXPECT_EQ(back, (Ids{3, 2, 1}));

    EXPECT_TRUE(s.ds.locate("NOME", "BIA"));
    EXPECT_EQ(s.ds.recNo(), 2);
    EXPECT_TRUE(s.ds.locate("ID", "3"));  // a typed value finds the integer field
    EXPECT_EQ(s.ds.field("NOME").asString(), "CAIO");
    EXPECT_FALSE(s.ds.locate("NOME", "ZECA"));
    EXPECT_EQ(s.ds.recNo(), 3) << "a failed locate leaves the cursor";
    EXPECT_THROW(s.ds.field("NADA"), std::out_of_range);
}

TEST(DataSet, EmptyDataSetIsAtBothEndsAndReadsNull) {
    // An empty list still creates the fields, so reads by name work and give null, while edit and
    // remove have no record to act on and throw.
    Sample s{};
    EXPECT_TRUE(s.ds.isEmpty());
    EXPECT_TRUE(s.ds.eof());
    EXPECT_TRUE(s.ds.bof());
    EXPECT_EQ(s.ds.recNo(), 0);
    EXPECT_TRUE(s.ds.field("NOME").isNull());
    EXPECT_EQ(s.ds.field("VALOR").asCurrency(), Currency());
    EXPECT_THROW(s.ds.edit(), std::logic_error);
    EXPECT_THROW(s.ds.remove(), std::logic_error);
}

TEST(DataSet, SortsStablyByTextAndNumberInBothDirections) {
    Sample s{{1, "bia", "5"},   {2, "Ágata", "30"},    {3, "BIA", "5"},
             {4, nullptr, "1"}, {5, "agata", nullptr}, {6, "Carlos", "-2"}};
    s.ds.sortBy("NOME");
    // Null first; accents and case fold together; ties keep the query order.
    EXPECT_EQ(s.ids(), (Ids{4, 2, 5, 1, 3, 6}));
    // Descending is not the ascending list reversed: the groups swap, but the ties 1, 3 and 2, 5
    // keep their original order. A plain reversal would give 6, 3, 1, 5, 2, 4.
    s.ds.sortBy("NOME", true);
    EXPECT_EQ(s.ids(), (Ids{6, 1, 3, 2, 5, 4}));
    // Amounts compare as numbers, so 5 comes before 30, and the null comes before even the
    // negative one.
    s.ds.sortBy("VALOR");
    EXPECT_EQ(s.ids(), (Ids{5, 6, 4, 1, 3, 2}));
    s.ds.setIndex(DataSet::DefaultOrder);
    EXPECT_EQ(s.ids(), (Ids{1, 2, 3, 4, 5, 6}));
}

TEST(DataSet, NamedIndexesKeepTheirDirectionAndTheCurrentRecord) {
    Sample s{{1, "C", "1"}, {2, "A", "3"}, {3, "B", "2"}};
    // Sorting creates an index named after the field, and sorting by another field leaves the
    // first one available with its direction.
    s.ds.sortBy("NOME", true);
    s.ds.sortBy("VALOR");
    EXPECT_EQ(s.ds.indexName(), "VALOR");
    s.ds.locate("ID", 2);
    s.ds.setIndex("NOME");  // selected again: still descending
    EXPECT_TRUE(s.ds.indexDescending("NOME"));
    EXPECT_EQ(s.ds.field("ID").asInteger(), 2) << "the current record survives a change of order";
    // Descending by name is C, B, A, so id 2, named A, is now third.
    EXPECT_EQ(s.ds.recNo(), 3);
    EXPECT_EQ(s.ids(), (Ids{1, 3, 2}));
    EXPECT_EQ(s.ds.indexNames(), (QStringList{"DEFAULT_ORDER", "NOME", "VALOR"}));
    // Deleting the active index must not leave the dataset without an order, so it falls back to
    // the default one.
    s.ds.deleteIndex("NOME");
    EXPECT_EQ(s.ds.indexName(), DataSet::DefaultOrder);
    EXPECT_THROW(s.ds.setIndex("NOME"), std::out_of_range);
}

TEST(DataSet, PostedRowTakesItsPlaceInTheActiveIndex) {
    Sample s{{1, "B", "1"}, {2, "D", "1"}, {3, "F", "1"}};
    s.ds.sortBy("NOME");
    s.ds.appendRecord({{"ID", 4}, {"NOME", "C"}});
    EXPECT_EQ(s.ds.field("ID").asInteger(), 4);
    // C goes between B and D, and the cursor follows the row to position 2 instead of staying at
    // the end.
    EXPECT_EQ(s.ds.recNo(), 2);
    s.ds.locate("ID", 1);
    s.ds.editRecord({{"NOME", "Z"}});
    // Renaming B to Z moves the row from first to fourth, with the cursor still on it.
    EXPECT_EQ(s.ds.recNo(), 4);
    EXPECT_EQ(s.ids(), (Ids{4, 2, 3, 1}));
}

TEST(DataSet, FilterHidesRowsAndAggregatesFollowIt) {
    Sample s{{1, "A", "10,50"}, {2, "B", "20"}, {3, "C", nullptr}, {4, "D", "-0,5"}};
    s.ds.addSum("TOTAL", "VALOR");
    // 10,50 + 20 - 0,5 gives 30; the null amount adds nothing and does not make the sum null.
    EXPECT_EQ(s.ds.aggregate("TOTAL").toCurrency(), *Currency::parse(u"30"));

    s.ds.setFilter([](const db::RowRef& r) { return r["ID"].toInt() % 2 == 0; });
    EXPECT_EQ(s.ds.recordCount(), 4) << "a filter applies only when switched on";
    s.ds.setFiltered(true);
    EXPECT_EQ(s.ids(), (Ids{2, 4}));
    // Only ids 2 and 4 are visible, so the sum is 20 - 0,5.
    EXPECT_EQ(s.ds.aggregate("TOTAL").toCurrency(), *Currency::parse(u"19,5"));

    s.ds.appendRecord({{"ID", 5}, {"NOME", "E"}, {"VALOR", 100}});
    EXPECT_EQ(s.ds.recordCount(), 2) << "a posted row that fails the filter is not shown";
    s.ds.setFiltered(false);
    EXPECT_EQ(s.ds.recordCount(), 5);
    // The row hidden by the filter was stored all the same: with the filter off, its 100 joins the
    // earlier 30.
    EXPECT_EQ(s.ds.aggregate("TOTAL").toCurrency(), *Currency::parse(u"130"));
}

TEST(DataSet, AggregatesAndCalculatedFieldsFollowEveryEdit) {
    DataSet ds;
    ds.addField("QUANTIDADE", T::Currency);
    ds.addField("VALOR_UNITARIO", T::Currency);
    ds.addCalculated("VALOR_TOTAL", T::Currency, "Valor Total", [](const db::RowRef& r) {
        return Value(Currency::mul(r["QUANTIDADE"].toCurrency(), r["VALOR_UNITARIO"].toCurrency()));
    });
    // Sums a calculated field, so the product has to be up to date before the total is taken.
    ds.addAggregate("TOTAL", [](const db::RowRef& r) { return r["VALOR_TOTAL"]; });
    ds.addSum("TOTAL_QUANTIDADE", "QUANTIDADE");
    ds.createDataSet();
    EXPECT_TRUE(ds.aggregate("TOTAL").isNull()) << "no rows: the sum is null, not zero";

    ds.appendRecord({{"QUANTIDADE", "1,5"}, {"VALOR_UNITARIO", "10"}});
    ds.appendRecord({{"QUANTIDADE", 2}, {"VALOR_UNITARIO", "0,25"}});
    EXPECT_EQ(ds.field("VALOR_TOTAL").asCurrency(), *Currency::parse(u"0,5"));
    // 1,5 times 10 plus 2 times 0,25 is 15,5. The quantities given as text and as an integer were
    // both converted to the field's type.
    EXPECT_EQ(ds.aggregate("TOTAL").toCurrency(), *Currency::parse(u"15,5"));
    EXPECT_EQ(ds.aggregate("TOTAL_QUANTIDADE").toCurrency(), *Currency::parse(u"3,5"));

    ds.first();
    ds.editRecord({{"QUANTIDADE", 3}});
    EXPECT_EQ(ds.field("VALOR_TOTAL").asCurrency(), Currency::fromUnits(30));
    EXPECT_EQ(ds.aggregate("TOTAL").toCurrency(), *Currency::parse(u"30,5"));

    // setValue is accepted only between edit() and the end of the edit, and cancel() drops the 100
    // before it reaches the totals.
    ds.edit();
    ds.setValue("QUANTIDADE", 100);
    ds.cancel();
    EXPECT_EQ(ds.aggregate("TOTAL").toCurrency(), *Currency::parse(u"30,5"))
        << "cancel changes nothing";

    ds.remove();
    // Works without moving first, because removing a record leaves the cursor on one that remains.
    ds.remove();
    EXPECT_TRUE(ds.aggregate("TOTAL").isNull());
    EXPECT_THROW(ds.setValue("QUANTIDADE", 1), std::logic_error) << "not in edit";
}

TEST(DataSet, ChangeLogCountsMergesMirrorsAndCancels) {
    Sample s{{1, "A", "1"}, {2, "B", "2"}};
    // Makes the current rows the baseline to which cancelUpdates returns below.
    s.ds.mergeChangeLog();  // rows appended by the fixture
    EXPECT_EQ(s.ds.changeCount(), 0);

    s.ds.first();
    s.ds.editRecord({{"NOME", "AA"}});
    s.ds.appendRecord({{"ID", 3}, {"NOME", "C"}});
    s.ds.locate("ID", 2);
    s.ds.remove();
    // One edit, one append and one removal, counted together although the removed row is no longer
    // visible.
    EXPECT_EQ(s.ds.changeCount(), 3);

    s.ds.cancelUpdates();
    EXPECT_EQ(s.ds.changeCount(), 0);
    // Cancelling drops the appended row and puts the removed one back in its old place.
    EXPECT_EQ(s.ids(), (Ids{1, 2}));
    s.ds.first();
    EXPECT_EQ(s.ds.field("NOME").asString(), "A") << "the original value is back";

    s.ds.setLogChanges(false);  // mirror: the program already wrote these by SQL
    s.ds.editRecord({{"NOME", "AA"}});
    s.ds.appendRecord({{"ID", 3}});
    s.ds.locate("ID", 2);
    s.ds.remove();
    EXPECT_EQ(s.ds.changeCount(), 0);
    EXPECT_EQ(s.ids(), (Ids{1, 3}));

    s.ds.setLogChanges(true);
    // Logging is on again here, so it is the call itself that keeps the row out of the log.
    s.ds.appendInMemory({{"ID", -1}, {"NOME", ""}});
    EXPECT_EQ(s.ds.changeCount(), 0) << "a row kept only in memory is never written";
    EXPECT_EQ(s.ds.recordCount(), 3);
}

TEST(DataSet, ValuesTakeTheFieldTypeAndShowInItsFormat) {
    Sample s{{1, "A", "1"}};
    s.ds.editRecord({{"ID", "42"}, {"VALOR", "1234,5"}});
    EXPECT_EQ(s.ds.field("ID").value().type(), T::Int);
    EXPECT_EQ(s.ds.field("ID").asInteger(), 42);
    EXPECT_EQ(s.ds.field("VALOR").displayText(), "1234,5");
    // Takes effect on the next read, without reopening the dataset or touching the stored value.
    s.ds.def("VALOR").displayFormat = "%2.2m";
    EXPECT_EQ(s.ds.field("VALOR").displayText(), "R$ 1.234,50");
}

// A view that throws while the dataset announces a change must not leave record moves ignored.
TEST(DataSet, AViewThatThrowsDuringAChangeLeavesMovesWorking) {
    Sample s{{1, "ANA", "10"}, {2, "BIA", "20"}, {3, "CAIO", "30"}};
    // Captured by reference, so clearing it later silences both connected handlers without
    // disconnecting them.
    bool lanca = true;
    auto falha = [&lanca] {
        if (lanca) throw std::runtime_error("view");
    };
    QObject::connect(&s.ds, &DataSet::removed, falha);
    QObject::connect(&s.ds, &DataSet::rowChanged, falha);
    s.ds.setRecNo(2);
    // The handler runs inside the emitting call, so its exception comes out of remove(). The row
    // is already gone by then, as the final ids show.
    EXPECT_THROW(s.ds.remove(), std::runtime_error);
    s.ds.setRecNo(1);
    EXPECT_EQ(s.ds.field("ID").asInteger(), 1);
    EXPECT_THROW(s.ds.editRecord({{"NOME", "ANNA"}}), std::runtime_error);
    // Position 2 now holds id 3, since BIA was removed. A move that was still being ignored would
    // leave the cursor on id 1.
    s.ds.setRecNo(2);
    EXPECT_EQ(s.ds.field("ID").asInteger(), 3);
    lanca = false;
    EXPECT_EQ(s.ids(), (Ids{1, 3}));
}
