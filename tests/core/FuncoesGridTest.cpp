/*
 * Checks that clicking a grid title sorts the data set behind it and that a column keeps its
 * direction while another one is sorted. Lista joins a three-row data set to a grid. A click goes
 * through clica, which works out the next direction before the sort is applied, and ordem then
 * walks the rows and returns their codes in the new order.
 */
#include <gtest/gtest.h>

#include "core/FuncoesGrid.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/QtPrint.h"

using T = db::Value::Type;

namespace {

struct Lista {
    db::DataSet ds;
    ui::DbGrid grid;
    Lista() {
        ds.addField("CODIGO", T::Int, "Código");
        ds.addField("NOME", T::Text, "Nome");
        ds.addField("OBS", T::Text, "Obs");
        ds.addCalculated("DOBRO", T::Int, "Dobro",
                         [](const db::RowRef& r) { return db::Value(r["CODIGO"].toInt() * 2); });
        ds.createDataSet();
        for (auto [c, n] : {std::pair{2, "BIA"}, {3, "ANA"}, {1, "CAIO"}})
            ds.appendRecord({{"CODIGO", c}, {"NOME", n}});
        ds.mergeChangeLog();
        grid.setDataSet(&ds);
    }
    // A title click as every list's handler makes it.
    void clica(const QString& campo) {
        const int c = grid.columnOf(campo);
        OrdenaGridPorColuna(ds, grid, c, RetornaProximaOrdenacao(ds, grid, c));
    }
    QString ordem() {
        QStringList l;
        // The walk moves the data set's own cursor and leaves it past the last row.
        for (ds.first(); !ds.eof(); ds.next()) l << ds.field("CODIGO").asString();
        return l.join(',');
    }
};

TEST(FuncoesGrid, ClicksAlternateDirectionAndReselectKeepsIt) {
    Lista l;
    EXPECT_EQ(RetornaColunaOrdenada(l.grid), 0);  // none bold: the first column
    l.clica("NOME");
    EXPECT_EQ(l.ordem(), "3,2,1");
    EXPECT_EQ(RetornaColunaOrdenada(l.grid), l.grid.columnOf("NOME"));
    l.clica("NOME");
    EXPECT_EQ(l.ordem(), "1,2,3");
    l.clica("CODIGO");
    EXPECT_EQ(l.ordem(), "1,2,3");
    l.clica("NOME");  // selected again as it was: descending
    EXPECT_EQ(l.ordem(), "1,2,3");
    // NOME descending (CAIO, BIA, ANA) gives 1,2,3, the same as CODIGO ascending, so the row order
    // alone cannot tell which sort is active.
    EXPECT_EQ(RetornaOpcoesIndice(l.ds, l.grid, l.grid.columnOf("NOME")),
              OpcoesIndice::Descendente);
    l.clica("NOME");
    EXPECT_EQ(l.ordem(), "3,2,1");
}

TEST(FuncoesGrid, CalculatedColumnDoesNotSort) {
    Lista l;
    l.clica("NOME");
    l.clica("DOBRO");
    // DOBRO is twice CODIGO, so sorting by it would have given 1,2,3.
    EXPECT_EQ(l.ordem(), "3,2,1");
    EXPECT_EQ(RetornaColunaOrdenada(l.grid), l.grid.columnOf("NOME"));
}

TEST(FuncoesGrid, RenamesTheColumnTitle) {
    Lista l;
    DefineTituloColuna(l.grid, "OBS", "Placa");
    EXPECT_EQ(l.grid.model()->headerData(l.grid.columnOf("OBS"), Qt::Horizontal).toString(),
              "Placa");
    DefineTituloColuna(l.grid, "NAO_EXISTE", "x");  // nothing happens
}

}  // namespace
