// A list read in packets of 200 as the grid scrolls, over a real database.
#include <gtest/gtest.h>

#include <QApplication>
#include <numeric>

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/TestDatabase.h"

using db::Query;

namespace {

class Pacotes : public ::testing::Test {
protected:
    void SetUp() override {
        Query::execute(
            "create table pessoas (id integer not null primary key, nome varchar(30), grupo "
            "integer)");
        // Names in an order of their own, so a sort by name is not the order of the keys.
        Query::execute(
            "execute block as declare i integer = 1; begin while (i <= 1000) do begin "
            "insert into pessoas values (:i, 'P' || lpad(mod(:i * 7919, 1000), 4, '0'), "
            "mod(:i, 3)); i = i + 1; end end");
        ds.setPacketRows(200);
        ds.setCommandText("select id, nome, grupo from pessoas");
        grid.setDataSet(&ds);
        grid.resize(500, 300);
        grid.show();
    }
    // Scrolls to the last row until the grid has read everything.
    void rolaAteOFim() {
        for (int i = 0; i < 100 && ds.canFetchMore(); ++i) {
            grid.scrollToBottom();
            QApplication::processEvents();
        }
    }
    std::vector<qint64> coluna(const char* campo) {
        std::vector<qint64> v;
        const int c = ds.indexOf(campo);
        for (int r = 0; r < grid.model()->rowCount(); ++r) v.push_back(ds.valueAt(r, c).toInt());
        return v;
    }
    QStringList nomes() {
        QStringList l;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            l << ds.valueAt(r, ds.indexOf("NOME")).toString();
        return l;
    }
    QStringList nomesDoBanco(const QString& condicao) {
        Query q("select nome from pessoas " + condicao);
        q.exec();
        QStringList l;
        while (q.next()) l << q.value(0).toString();
        return l;
    }

    test::TestDatabase database;
    db::DataSet ds;
    ui::DbGrid grid;
};

}  // namespace

TEST_F(Pacotes, ScrollingReadsPacketsAndSeesEveryRowOnceInOrder) {
    ds.open();
    EXPECT_EQ(grid.model()->rowCount(), 200);
    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), 400);
    rolaAteOFim();
    EXPECT_FALSE(ds.canFetchMore());
    std::vector<qint64> esperado(1000);
    std::iota(esperado.begin(), esperado.end(), 1);
    EXPECT_EQ(coluna("ID"), esperado);

    // A loop over the records reads on past the packet, and the last record needs them all.
    ds.open();
    int n = 0;
    for (ds.first(); !ds.eof(); ds.next()) ++n;
    EXPECT_EQ(n, 1000);
    ds.open();
    ds.last();
    EXPECT_EQ(ds.recNo(), 1000);
    ds.open();
    EXPECT_TRUE(ds.locate("ID", 777));
    EXPECT_EQ(ds.field("ID").asInteger(), 777);
}

TEST_F(Pacotes, FilterAndSortWhileHalfReadComeOutRight) {
    ds.open();
    ds.setRecNo(500);
    ASSERT_TRUE(ds.canFetchMore());
    ds.setFilter([](const db::RowRef& r) { return r["GRUPO"].toInt() == 0; });
    ds.setFiltered(true);
    rolaAteOFim();
    std::vector<qint64> multiplos;
    for (int i = 3; i <= 1000; i += 3) multiplos.push_back(i);
    EXPECT_EQ(coluna("ID"), multiplos);

    // Sorted while half read: the database sorts, only its first packet is read, the rest
    // arrives in the same order.
    ds.setFiltered(false);
    ds.open();
    ds.setRecNo(300);
    grid.sortByColumn(grid.columnOf("NOME"), true);
    EXPECT_EQ(ds.recordCount(), 200);
    EXPECT_EQ(ds.recNo(), 1);
    rolaAteOFim();
    EXPECT_EQ(nomes(), nomesDoBanco("order by nome desc"));

    // The sort and the filter hold across a new filter of the list, packets and all.
    ds.setFiltered(true);
    grid.keepSortAcross([&] { ds.open(); });
    EXPECT_LE(ds.recordCount(), 200);
    rolaAteOFim();
    EXPECT_EQ(nomes(), nomesDoBanco("where mod(id, 3) = 0 order by nome desc"));
    ds.addSum("TOTAL", "GRUPO");
    ds.setFiltered(false);
    ds.open();
    EXPECT_EQ(ds.aggregate("TOTAL").toCurrency(), db::Currency::fromUnits(334 * 1 + 333 * 2));
    EXPECT_FALSE(ds.canFetchMore());
}

// A list whose dataset forgets its order before every open (as the registers' do), filled on its
// first showing and again later: each fill reads its rows once, already in the grid's order, and
// never in another order first (which for a large table is a sort of all of it).
TEST_F(Pacotes, EveryFillReadsItsRowsOnceInTheGridsOrder) {
    // Titled before the first open, as the forms' datasets are, so the grid has its columns.
    ds.setLabels({{"ID", "Id"}, {"NOME", "Nome"}, {"GRUPO", "Grupo"}});
    ds.setBeforeOpen([](db::DataSet& d) { d.setIndex(db::DataSet::DefaultOrder); });
    QStringList primeiras;  // the first name of every fill the grid is shown
    QObject::connect(&ds, &db::DataSet::resetDone, [&] {
        if (!ds.isEmpty()) primeiras << ds.valueAt(0, ds.indexOf("NOME")).toString();
    });
    const auto enche = [&] {
        primeiras.clear();
        grid.keepSortAcross([&] {
            ds.close();
            ds.open();
        });
        EXPECT_EQ(ds.recordCount(), 200);
    };
    grid.setSortColumn(grid.columnOf("NOME"), false);
    enche();
    EXPECT_EQ(primeiras, nomesDoBanco("order by nome").mid(0, 1));
    grid.sortByColumn(grid.columnOf("NOME"), true);
    enche();
    EXPECT_EQ(primeiras, nomesDoBanco("order by nome desc").mid(0, 1));
    rolaAteOFim();
    EXPECT_EQ(nomes(), nomesDoBanco("order by nome desc"));
}

// A statement's opening row and running balance over a list read in packets: the opening row
// stays first, every row read later gets its balance as it arrives, and a reopen ends both.
TEST_F(Pacotes, AnOpeningRowAndARunningTotalHoldWhileRowsArriveInPackets) {
    ds.setCommandText("select id, nome, grupo, grupo as saldo from pessoas order by id");
    ds.open();
    ds.insertFirstInMemory({{"ID", -1}, {"NOME", "ANTERIOR"}, {"GRUPO", 5}, {"SALDO", 5}});
    ds.setRunningTotal("SALDO", "GRUPO", db::Currency::fromUnits(5));
    EXPECT_EQ(ds.recordCount(), 201);
    rolaAteOFim();
    ASSERT_EQ(ds.recordCount(), 1001);
    // A rebuilt view (a filter that keeps every row) keeps the opening row first.
    ds.setFilter([](const db::RowRef&) { return true; });
    ds.setFiltered(true);
    std::vector<qint64> saldos{5}, esperados{5};
    for (int id = 1; id <= 1000; ++id) esperados.push_back(esperados.back() + id % 3);
    for (int r = 1; r <= 1000; ++r) saldos.push_back(ds.valueAt(r, ds.indexOf("SALDO")).toInt());
    EXPECT_EQ(coluna("ID").front(), -1);
    EXPECT_EQ(saldos, esperados);
    ds.setFiltered(false);
    ds.open();
    EXPECT_EQ(coluna("ID").front(), 1);
    EXPECT_EQ(ds.valueAt(0, ds.indexOf("SALDO")).toInt(), 1);
}

TEST_F(Pacotes, TheCursorOutlivesCommitsAndARowOfAnotherWorkstationShowsOnTheNextOpen) {
    const QString antigo = nomesDoBanco("where id = 999")[0];
    ds.open();
    db::Connection outra;
    outra.open(db::Connection::instance().params());
    {
        db::Transaction t(outra);
        Query::execute("insert into pessoas values (1001, 'NOVA', 2)", {}, outra);
        t.commit();
    }
    {
        // The workstation's own work commits while the list still has rows to read.
        db::Transaction t;
        Query::execute("update pessoas set nome = 'ALTERADA' where id = 999");
        t.commit();
    }
    rolaAteOFim();
    EXPECT_EQ(grid.model()->rowCount(), 1000);
    EXPECT_EQ(ds.valueAt(998, ds.indexOf("NOME")).toString(), antigo);  // as of the opening
    ds.open();
    rolaAteOFim();
    EXPECT_EQ(grid.model()->rowCount(), 1001);
    EXPECT_EQ(ds.valueAt(1000, ds.indexOf("NOME")).toString(), "NOVA");
    EXPECT_EQ(ds.valueAt(998, ds.indexOf("NOME")).toString(), "ALTERADA");

    // Closing the connection ends the open cursor: the list keeps what it read.
    ds.open();
    db::Connection::instance().close();
    EXPECT_EQ(ds.recordCount(), 200);
    EXPECT_THROW(ds.fetchAll(), db::Error);
    EXPECT_FALSE(ds.canFetchMore());
}
