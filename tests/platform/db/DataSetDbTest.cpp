/*
 * Runs the dataset against a real test database to check what crosses between memory and tables.
 * The fixture creates two small tables and gives the dataset a joined query, then the tests open
 * it, change it, and compare its rows with what separate SQL statements see. One test covers
 * metadata, sorting and position over a refresh; the other covers changes that must stay in
 * memory.
 */
#include <gtest/gtest.h>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

using db::Currency;
using db::DataSet;
using db::Query;
using db::Value;

namespace {

// The left join keeps CARLA, who has no group, and the computed column gives a field that belongs
// to no table.
const char* kList =
    "select c.id_cliente, c.nome, c.limite, c.nascimento, g.descricao, c.limite * 2 as dobro "
    "from clientes c left join grupos g on g.id_grupo = c.id_grupo";

class DataSetDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        Query::execute(
            "create table grupos (id_grupo integer not null primary key, descricao varchar(30))");
        Query::execute(
            "create table clientes (id_cliente integer not null primary key, nome varchar(50), "
            "limite numeric(15,2), nascimento date, id_grupo integer)");
        Query::execute("insert into grupos values (1, 'VAREJO')");
        Query::execute("insert into clientes values (1, 'ANA', 100, '2000-01-31', 1)");
        Query::execute("insert into clientes values (2, 'BRUNO', 250.5, null, 1)");
        Query::execute("insert into clientes values (3, 'CARLA', null, null, null)");
        ds.setCommandText(kList);
    }
    // Asks the table itself, not the dataset, so it reveals whether a change in memory was
    // written.
    QString nameOf(int id) {
        Query q("select nome from clientes where id_cliente = :id");
        q.bind("id", id);
        return q.scalar().toString();
    }
    qint64 count() { return Query("select count(*) from clientes").scalar().toInt(); }

    test::TestDatabase database;
    // Declared after the database, so it is destroyed first, while the database object still
    // exists.
    DataSet ds;
};

}  // namespace

TEST_F(DataSetDbTest, OpenTypesFieldsAndKeepsDefinitionsSortAndPositionAcrossRefresh) {
    ds.setLabels({{"NOME", "Nome/Razão Social"}});
    ds.setKeyFields({"ID_CLIENTE"});
    // The display format is set in the hook, before the result arrives, and must still be there
    // once opening has filled in the types.
    ds.setBeforeOpen([](DataSet& d) { d.def("LIMITE").displayFormat = "%2.2m"; });
    ds.open();
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldDef(ds.indexOf("ID_CLIENTE")).type, Value::Type::Int);
    EXPECT_EQ(ds.fieldDef(ds.indexOf("LIMITE")).type, Value::Type::Currency);
    EXPECT_EQ(ds.fieldDef(ds.indexOf("NASCIMENTO")).type, Value::Type::Date);
    EXPECT_EQ(ds.fieldDef(ds.indexOf("NOME")).title(), "Nome/Razão Social");
    EXPECT_EQ(ds.fieldDef(ds.indexOf("DESCRICAO")).relation, "GRUPOS");
    EXPECT_TRUE(ds.fieldDef(ds.indexOf("DOBRO")).relation.isEmpty());
    ds.locate("ID_CLIENTE", 2);
    EXPECT_EQ(ds.field("LIMITE").displayText(), "R$ 250,50");
    EXPECT_EQ(ds.field("DOBRO").asCurrency(), Currency::fromUnits(501));

    ds.sortBy("NOME", true);
    // Inserted behind the dataset's back, so the row can only appear through the refresh. It must
    // then fall between BRUNO and ANA in the descending order.
    Query::execute("insert into clientes (id_cliente, nome) values (4, 'BETO')");
    ds.refresh();
    EXPECT_EQ(ds.indexName(), "NOME");
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.field("ID_CLIENTE").asInteger(), 2) << "refresh keeps the current record";
    QStringList names;
    for (ds.first(); !ds.eof(); ds.next()) names << ds.field("NOME").asString();
    EXPECT_EQ(names, (QStringList{"CARLA", "BRUNO", "BETO", "ANA"}));
}

TEST_F(DataSetDbTest, MirroredChangesLeaveNothingLoggedNorWritten) {
    ds.open();
    ds.setLogChanges(false);
    ds.editRecord({{"NOME", "X"}});
    // The appended row is last in the unsorted set, so the removal below takes out this row and
    // leaves the three original ones.
    ds.appendRecord({{"ID_CLIENTE", 20}, {"NOME", "Y"}});
    ds.last();
    ds.remove();
    ds.setLogChanges(true);
    ds.first();
    ds.editRecord({{"NOME", "Z"}});
    ds.mergeChangeLog();  // the other way to mirror: after the edit

    EXPECT_EQ(ds.changeCount(), 0);
    // Read from the table: neither the mirrored append nor the removal got there, and record 1
    // keeps its old name while memory shows Z.
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(nameOf(1), "ANA");
    EXPECT_EQ(ds.field("NOME").asString(), "Z");
}
