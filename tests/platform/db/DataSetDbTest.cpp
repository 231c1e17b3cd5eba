#include <gtest/gtest.h>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

using db::Currency;
using db::DataSet;
using db::Query;
using db::UpdateMode;
using db::Value;

namespace {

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
    QString nameOf(int id) {
        Query q("select nome from clientes where id_cliente = :id");
        q.bind("id", id);
        return q.scalar().toString();
    }
    qint64 count() { return Query("select count(*) from clientes").scalar().toInt(); }

    test::TestDatabase database;
    DataSet ds;
};

}  // namespace

TEST_F(DataSetDbTest, OpenTypesFieldsAndKeepsDefinitionsSortAndPositionAcrossRefresh) {
    ds.setLabels({{"NOME", "Nome/Razão Social"}});
    ds.setKeyFields({"ID_CLIENTE"});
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
    Query::execute("insert into clientes (id_cliente, nome) values (4, 'BETO')");
    ds.refresh();
    EXPECT_EQ(ds.indexName(), "NOME");
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.field("ID_CLIENTE").asInteger(), 2) << "refresh keeps the current record";
    QStringList names;
    for (ds.first(); !ds.eof(); ds.next()) names << ds.field("NOME").asString();
    EXPECT_EQ(names, (QStringList{"CARLA", "BRUNO", "BETO", "ANA"}));
}

TEST_F(DataSetDbTest, ApplyByKeyWritesOnlyTheTablesOwnColumns) {
    ds.open();
    ds.locate("ID_CLIENTE", 1);
    ds.editRecord({{"NOME", "ANA MARIA"}, {"DESCRICAO", "ATACADO"}, {"LIMITE", "99,99"}});
    ds.appendRecord({{"ID_CLIENTE", 10}, {"NOME", "DANI"}, {"DOBRO", 7}});
    ds.locate("ID_CLIENTE", 3);
    ds.remove();
    ASSERT_EQ(ds.changeCount(), 3);

    // The table is a name fixed when compiling: no text made at run time can be passed.
    static_assert(!std::is_convertible_v<QString, db::SqlName>);
    static_assert(!std::is_convertible_v<const char*, db::SqlName>);
    EXPECT_EQ(ds.applyUpdates("CLIENTES", UpdateMode::WhereKeyOnly), 0)
        << ds.lastApplyError().toStdString();
    EXPECT_EQ(ds.changeCount(), 0);

    EXPECT_EQ(nameOf(1), "ANA MARIA");
    EXPECT_EQ(Query("select limite from clientes where id_cliente = 1").scalar().toCurrency(),
              *Currency::parse(u"99,99"));
    EXPECT_EQ(nameOf(10), "DANI");
    EXPECT_EQ(count(), 3) << "3 deleted, 10 inserted";
    EXPECT_EQ(Query("select descricao from grupos where id_grupo = 1").scalar().toString(),
              "VAREJO")
        << "a joined column is never written";
}

TEST_F(DataSetDbTest, ApplyByAllColumnsRefusesARowAnotherUserChangedAndRollsBackTheRest) {
    ds.open();
    ds.locate("ID_CLIENTE", 2);  // nascimento is null: the check must say IS NULL
    ds.editRecord({{"NOME", "BRUNO S"}});
    ds.locate("ID_CLIENTE", 1);
    ds.editRecord({{"NOME", "ANA S"}});
    Query::execute("update clientes set limite = 1 where id_cliente = 1");  // someone else

    EXPECT_EQ(ds.applyUpdates("clientes", UpdateMode::WhereAll), 1);
    EXPECT_FALSE(ds.lastApplyError().isEmpty());
    EXPECT_EQ(nameOf(2), "BRUNO") << "over the error count: nothing is written";
    EXPECT_EQ(ds.changeCount(), 2);

    EXPECT_EQ(ds.applyUpdates("clientes", UpdateMode::WhereAll, 1), 1);
    EXPECT_EQ(nameOf(2), "BRUNO S");
    EXPECT_EQ(nameOf(1), "ANA");
    EXPECT_EQ(ds.changeCount(), 1) << "the refused row stays in the log";

    EXPECT_EQ(ds.applyUpdates("clientes", UpdateMode::WhereKeyOnly), 0);
    EXPECT_EQ(nameOf(1), "ANA S");
}

TEST_F(DataSetDbTest, MirroredChangesWriteNothing) {
    ds.open();
    ds.setLogChanges(false);
    ds.editRecord({{"NOME", "X"}});
    ds.appendRecord({{"ID_CLIENTE", 20}, {"NOME", "Y"}});
    ds.last();
    ds.remove();
    ds.setLogChanges(true);
    ds.first();
    ds.editRecord({{"NOME", "Z"}});
    ds.mergeChangeLog();  // the other way to mirror: after the edit

    EXPECT_EQ(ds.applyUpdates("clientes"), 0);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(nameOf(1), "ANA");
    EXPECT_EQ(ds.field("NOME").asString(), "Z");
}
