/*
 * Drives ui::DbGrid bound to an in-memory db::DataSet and checks both directions: what a change in
 * the data does to the grid, and what clicks, keys and resizes do to the data set. Most tests
 * build a GridFixture, act on its data set or its widget, then read the result back through the
 * grid's model, its column widths or its painted pixels. Fields are declared before createDataSet,
 * and the grid is shown before a test clicks, paints or measures it. After a resize, the event
 * loop gets a turn before widths are read.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/KeyboardFlow.h"

using T = db::Value::Type;

namespace {

// ID, NOME, hidden GRUPO, LIMITE and the calculated DOBRO; rows in the given order.
struct GridFixture {
    // Declared before the grid, so it is destroyed after it: the grid holds a pointer to this data
    // set from setDataSet on.
    db::DataSet ds;
    ui::DbGrid grid;
    explicit GridFixture(std::initializer_list<std::tuple<int, const char*, int>> rows) {
        ds.addField("ID", T::Int, "Código");
        ds.addField("NOME", T::Text, "Nome");
        ds.addField("GRUPO", T::Int).visible = false;
        ds.addField("LIMITE", T::Currency, "Limite").displayFormat = "%2.2m";
        // No record supplies DOBRO; the lambda works it out from the same row, so LIMITE 10 gives
        // 20.
        ds.addCalculated("DOBRO", T::Currency, "Dobro", [](const db::RowRef& r) {
            return db::Value(r["LIMITE"].toCurrency() * 2);
        });
        ds.createDataSet();
        for (auto [id, nome, limite] : rows)
            ds.appendRecord({{"ID", id}, {"NOME", nome}, {"LIMITE", limite}});
        ds.mergeChangeLog();
        grid.setDataSet(&ds);
        grid.resize(600, 300);
        // Every test starts on the first row rather than wherever the appends and the binding left
        // the cursor.
        ds.first();
    }
    // The click goes to the header's viewport, the widget that receives mouse events in a Qt
    // scroll area. It lands mid-section, away from the edges where a press would start a column
    // resize: a section at x 100 and 80 wide is clicked at 140.
    void clickTitle(const QString& field) {
        QHeaderView* h = grid.horizontalHeader();
        int c = grid.columnOf(field);
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    // Joins the displayed texts in row order, so one comparison checks both the values and the
    // sort. Commas inside a value are not escaped: two amounts read "R$ 10,00,R$ 20,00".
    QString column(const QString& field) {
        QStringList out;
        auto* m = grid.model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, grid.columnOf(field)).data().toString();
        return out.join(',');
    }
};

}  // namespace

TEST(DbGrid, ShowsLabelsFormatsStripesAndNoHiddenFields) {
    GridFixture g{{1, "ANA", 10}, {2, "BIA", 20}};
    auto* m = g.grid.model();
    ASSERT_EQ(m->columnCount(), 4) << "GRUPO is hidden";
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(g.column("LIMITE"), "R$ 10,00,R$ 20,00");
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 255, 225))
        << "record 2 is even: clInfoBk";
    // The role may carry vertical alignment flags too, so the value is masked before comparing.
    // Column 3 is DOBRO, since the hidden GRUPO takes no place in the model.
    EXPECT_EQ(m->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));

    g.grid.setColumnTitle("NOME", "Nome do Cliente");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nome do Cliente");
    // An invalid QColor means "no colour of its own": the model then returns an invalid variant
    // for that row, as checked for ID 1 below.
    g.grid.setRowForeground(
        [](const db::RowRef& r) { return r["ID"].toInt() == 2 ? QColor(Qt::red) : QColor(); });
    EXPECT_EQ(m->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_FALSE(m->index(0, 1).data(Qt::ForegroundRole).isValid());
}

TEST(DbGrid, TitleClicksSortAscendingThenToggleAndReselectAnIndexAsItWas) {
    GridFixture g{{1, "CAIO", 20}, {2, "ANA", 30}, {3, "BIA", 10}};
    g.grid.show();
    g.clickTitle("NOME");
    EXPECT_EQ(g.column("NOME"), "ANA,BIA,CAIO");
    EXPECT_EQ(g.grid.sortColumn(), g.grid.columnOf("NOME"));
    EXPECT_TRUE(g.grid.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    g.clickTitle("NOME");
    EXPECT_EQ(g.column("NOME"), "CAIO,BIA,ANA");
    // A column sorted for the first time starts ascending, even though NOME was left descending:
    // 10, 20, 30 belong to IDs 3, 1, 2.
    g.clickTitle("LIMITE");
    EXPECT_EQ(g.column("ID"), "3,1,2");
    EXPECT_FALSE(g.grid.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold())
        << "one bold title at a time";
    // Coming back to a column restores its last direction instead of toggling it; the toggle needs
    // a second click, which follows.
    g.clickTitle("NOME");
    EXPECT_EQ(g.column("NOME"), "CAIO,BIA,ANA") << "the name index comes back descending";
    g.clickTitle("NOME");
    EXPECT_EQ(g.column("NOME"), "ANA,BIA,CAIO");

    g.clickTitle("DOBRO");  // calculated: no sort, no bold title
    EXPECT_EQ(g.column("NOME"), "ANA,BIA,CAIO");
    EXPECT_EQ(g.grid.sortColumn(), g.grid.columnOf("NOME"));

    g.ds.close();  // a re-query keeps the order
    g.ds.createDataSet();
    // Appended in the order ZE, AL, yet read back as AL, ZE: the ascending NOME order from before
    // the close still applies.
    g.ds.appendRecord({{"ID", 9}, {"NOME", "ZE"}});
    g.ds.appendRecord({{"ID", 8}, {"NOME", "AL"}});
    EXPECT_EQ(g.column("NOME"), "AL,ZE");
}

TEST(DbGrid, SelectionAndCurrentRecordFollowEachOther) {
    GridFixture g{{1, "ANA", 1}, {2, "BIA", 2}, {3, "CAIO", 3}};
    g.grid.show();
    g.ds.locate("ID", 3);
    EXPECT_EQ(g.grid.currentIndex().row(), 2);
    g.grid.setFocus();
    QTest::keyClick(&g.grid, Qt::Key_Up);
    EXPECT_EQ(g.ds.field("ID").asInteger(), 2);
    // visualRect is in viewport coordinates, so the viewport is the click's target. Model row 0
    // answers to recNo 1, as record numbers count from one.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {},
                      g.grid.visualRect(g.grid.model()->index(0, 1)).center());
    EXPECT_EQ(g.ds.recNo(), 1);

    // Created after the mouse click, so the count covers the Return key alone.
    QSignalSpy activated(&g.grid, &ui::DbGrid::rowActivated);
    QTest::keyClick(&g.grid, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);

    // The selected row is painted in the highlight colour; the others keep their stripes.
    QImage img = g.grid.viewport()->grab().toImage();
    // Samples near the right edge of the NOME cell, where these short names leave plain background
    // instead of a letter's pixels.
    auto pixel = [&](int row) {
        QRect r = g.grid.visualRect(g.grid.model()->index(row, 1));
        return QColor(img.pixel(r.right() - 3, r.center().y()));
    };
    EXPECT_EQ(pixel(0), ui::DbGrid::Highlight);
    EXPECT_EQ(pixel(1), QColor(255, 255, 225));
    EXPECT_EQ(pixel(2), QColor(Qt::white));
}

TEST(DbGrid, ModelStaysConsistentThroughEditsUnderASortAndAFilter) {
    GridFixture g{{1, "D", 1}, {2, "B", 2}, {3, "F", 3}};
    // The tester listens to the model's signals and checks its structure as rows come, go and
    // move. In Fatal mode a violation aborts the run, so the edits below are checks in themselves.
    QAbstractItemModelTester tester(g.grid.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.ds.sortBy("NOME");
    g.ds.appendRecord({{"ID", 4}, {"NOME", "A"}});
    g.ds.locate("ID", 2);
    // B becomes Z, so A,B,D,F turns into A,D,F,Z and the current record moves from row 1 to row 3.
    g.ds.editRecord({{"NOME", "Z"}});
    EXPECT_EQ(g.column("NOME"), "A,D,F,Z");
    EXPECT_EQ(g.grid.currentIndex().row(), 3) << "the grid follows the moved row";
    // Hides ID 3, leaving A,D,Z. Renaming D to F then drops that row as well, and removing the
    // first of the remaining A,Z leaves Z.
    g.ds.setFilter([](const db::RowRef& r) { return r["NOME"].toString() != "F"; });
    g.ds.setFiltered(true);
    g.ds.locate("ID", 1);
    g.ds.editRecord({{"NOME", "F"}});  // leaves the filter
    g.ds.first();
    g.ds.remove();
    EXPECT_EQ(g.column("NOME"), "Z");
}

TEST(DbGrid, HundredThousandRowsFormatOnlyWhatIsShown) {
    db::DataSet ds;
    ds.addField("ID", T::Int);
    ds.addField("NOME", T::Text);
    ds.createDataSet();
    ds.disableControls();
    // There are 977 distinct names, each shared by 102 or 103 rows, so the later sort meets long
    // runs of equal keys.
    for (int i = 0; i < 100000; ++i)
        ds.appendRecord({{"ID", i}, {"NOME", QString::number(i % 977)}});
    ds.enableControls();
    ui::DbGrid grid;
    int asked = 0;
    grid.setDataSet(&ds);
    // Used as a probe: it counts how often a row's colour is asked for, and its invalid colour
    // leaves the painting unchanged.
    grid.setRowForeground([&](const db::RowRef&) {
        ++asked;
        return QColor();
    });
    grid.resize(400, 300);
    grid.show();
    // Each grab paints the rows in sight now, so every count below is of a real painting.
    auto pinta = [&] {
        // Reset per grab, and left holding the count afterwards. Each check on asked must
        // therefore follow its pinta() call, whose "greater than zero" keeps the upper limit from
        // passing when nothing was painted.
        asked = 0;
        grid.viewport()->grab();
        return asked;
    };
    EXPECT_GT(pinta(), 0);
    EXPECT_LT(asked, 200);
    ds.last();
    EXPECT_GT(pinta(), 0);
    EXPECT_LT(asked, 200) << "scrolling to the end asks only for the rows in sight";
    // Subtracting (-2, 2) moves the point two pixels right and two up from the corner, which keeps
    // it inside the last visible row.
    const QModelIndex fim = grid.indexAt(grid.viewport()->rect().bottomLeft() - QPoint(-2, 2));
    EXPECT_GT(fim.row(), 99000) << "the painted rows are the last ones";
    grid.sortByColumn(grid.columnOf("NOME"), false);
    EXPECT_GT(pinta(), 0);
    EXPECT_LT(asked, 200);
}

TEST(DbGrid, ANarrowListGivesTheRoomLeftToItsWidestTextColumnUntilTheUserDragsOne) {
    GridFixture g{{1, "ANA", 10}, {2, "BIA", 20}};
    g.grid.resize(900, 300);
    g.grid.show();
    // Gives the event loop a turn so that pending layout work is done before the widths are read.
    QTest::qWait(1);
    const auto soma = [&] {
        int s = 0;
        for (int c = 0; c < g.grid.model()->columnCount(); ++c) s += g.grid.columnWidth(c);
        return s;
    };
    EXPECT_EQ(soma(), g.grid.viewport()->width());
    const int nome = g.grid.columnWidth(g.grid.columnOf("NOME"));
    EXPECT_GT(nome, g.grid.columnWidth(g.grid.columnOf("LIMITE")));

    // The window gains 100 pixels and NOME takes them all; the other columns keep their widths.
    g.grid.resize(1000, 300);
    QTest::qWait(1);
    EXPECT_EQ(soma(), g.grid.viewport()->width());
    EXPECT_EQ(g.grid.columnWidth(g.grid.columnOf("NOME")), nome + 100);

    // A column the user dragged keeps the widths as they are.
    QHeaderView* h = g.grid.horizontalHeader();
    const int limite = g.grid.columnOf("LIMITE");
    // Stands in for a drag: the pointer is put over the header, then the section is resized, with
    // no button pressed. The next 100 pixels of window width must then leave NOME alone.
    QTest::mouseMove(h->viewport(), QPoint(h->sectionViewportPosition(limite) + 2, 5));
    h->resizeSection(limite, 200);
    g.grid.resize(1100, 300);
    QTest::qWait(1);
    EXPECT_EQ(g.grid.columnWidth(g.grid.columnOf("NOME")), nome + 100);
}

// A value wider than its column that comes after the list was measured, changed in place (a
// status turned into a longer one) or appended, widens the column instead of being cut.
TEST(DbGrid, AValueWiderThanItsColumnWidensItWhenItChangesOrArrives) {
    GridFixture g{{1, "ANA", 10}, {2, "BIA", 20}};
    g.grid.show();
    // Texts are measured in bold, usually wider than the regular face, so the column must have
    // room for a bold row too.
    QFont negrito = g.grid.font();
    negrito.setBold(true);
    const QFontMetrics m(negrito);
    const int limite = g.grid.columnOf("LIMITE");
    const auto texto = [&](int r) { return g.grid.model()->index(r, limite).data().toString(); };
    const int antes = g.grid.columnWidth(limite);
    g.ds.locate("ID", 2);
    g.ds.editRecord({{"LIMITE", 123456789}});
    EXPECT_GT(g.grid.columnWidth(limite), m.horizontalAdvance(texto(1)));
    EXPECT_GT(g.grid.columnWidth(limite), antes);
    // The amount is beyond the 32-bit limit of 2147483647, hence qint64. With no sort active the
    // new record is row 2, and its text must fit in the column already widened by the edit.
    g.ds.appendRecord({{"ID", 3}, {"NOME", "CIA"}, {"LIMITE", qint64(98765432101)}});
    EXPECT_GT(g.grid.columnWidth(limite), m.horizontalAdvance(texto(2)));
}

// A list that must fit its window: a long name narrows until every column shows, never below
// its title, and takes its whole width back when the window grows; a long title wraps at a
// space, its column as wide as the longer line.
TEST(DbGrid, AListThatMustFitNarrowsItsWidestTextColumnAndWrapsItsTitles) {
    const char* longo = "JOSE DA SILVA COMERCIO DE ELETRONICOS E INFORMATICA LTDA";
    GridFixture g{{1, longo, 10}, {2, "BIA", 20}};
    g.grid.fitToWidth();
    g.grid.resize(300, 300);
    g.grid.show();
    QTest::qWait(1);
    const auto soma = [&] {
        int s = 0;
        for (int c = 0; c < g.grid.model()->columnCount(); ++c)
            if (!g.grid.isColumnHidden(c)) s += g.grid.columnWidth(c);
        return s;
    };
    QFont negrito = g.grid.font();
    negrito.setBold(true);
    const QFontMetrics m(negrito);
    const int nome = g.grid.columnOf("NOME");
    EXPECT_EQ(soma(), g.grid.viewport()->width());
    // Squeezed between two limits: narrower than the full name, yet still wider than its own
    // title.
    EXPECT_LT(g.grid.columnWidth(nome), m.horizontalAdvance(QString::fromLatin1(longo)));
    EXPECT_GT(g.grid.columnWidth(nome), m.horizontalAdvance(QStringLiteral("Nome")));

    g.grid.resize(1000, 300);
    QTest::qWait(1);
    EXPECT_EQ(soma(), g.grid.viewport()->width());
    EXPECT_GT(g.grid.columnWidth(nome), m.horizontalAdvance(QString::fromLatin1(longo)));

    // A least width set for the name gives way too: the list fits before it scrolls, where a
    // list that need not fit keeps it.
    GridFixture largo{{1, longo, 10}};
    // The 400 asked for is more than the whole 300-pixel window, so both wishes cannot hold. Here
    // fitting wins and NOME stays under 250, leaving room for the other columns; in the next grid
    // the 400 stands.
    largo.grid.setColumnWidthFor("NOME", 400);
    largo.grid.fitToWidth();
    largo.grid.resize(300, 300);
    largo.grid.show();
    QTest::qWait(1);
    EXPECT_LT(largo.grid.columnWidth(nome), 250);
    GridFixture rola{{1, longo, 10}};
    rola.grid.setColumnWidthFor("NOME", 400);
    rola.grid.resize(300, 300);
    rola.grid.show();
    QTest::qWait(1);
    EXPECT_GE(rola.grid.columnWidth(nome), 400);

    const QString titulo = QStringLiteral("Limite de Crédito do Cliente");
    g.grid.setColumnTitle("LIMITE", titulo);
    QFont fonteTitulo = g.grid.horizontalHeader()->font();
    fonteTitulo.setBold(true);
    const QFontMetrics mt(fonteTitulo);
    // A width this time, not a column index. It is read with no event loop turn after
    // setColumnTitle, so the column must already be refitted. The title breaks into "Limite de
    // Crédito" and "do Cliente", and the width lies between the longer line and the whole title.
    const int limite = g.grid.columnWidth(g.grid.columnOf("LIMITE"));
    EXPECT_LT(limite, mt.horizontalAdvance(titulo));
    EXPECT_GT(limite, mt.horizontalAdvance(QStringLiteral("Limite de Crédito")));
}

// Tab, Shift+Tab and Ctrl+Tab leave a grid for the controls around it (a plain table too, as
// every grid of the program is made); the arrows still walk its cells.
TEST(DbGrid, TabLeavesTheGridAndArrowsWalkItsCells) {
    QWidget janela;
    // Qt's default Tab order follows the order in which widgets join the window, so the sequence
    // antes, grid, tabela, depois set up here is what the expected neighbours rely on.
    auto* antes = new QPushButton("Antes", &janela);
    GridFixture g{{1, "ANA", 10}, {2, "BIA", 20}};
    g.grid.setParent(&janela);
    auto* tabela = new QTableWidget(2, 2, &janela);
    ui::leavesOnTab(*tabela);
    auto* depois = new QPushButton("Depois", &janela);
    auto* l = new QVBoxLayout(&janela);
    for (QWidget* w : std::initializer_list<QWidget*>{antes, &g.grid, tabela, depois})
        l->addWidget(w);
    janela.show();
    janela.activateWindow();
    // Keyboard focus needs an active window; without one focusWidget() would not report the
    // controls compared below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    // Each case names the view under test, then the widget Tab must reach and the one Shift+Tab
    // must reach.
    const struct {
        QAbstractItemView* grade;
        QWidget *frente, *tras;
    } casos[] = {{&g.grid, tabela, antes}, {tabela, depois, &g.grid}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grade->metaObject()->className());
        c.grade->setFocus();
        // Starting at the first cell gives Right a cell to move to, and would give Tab one as well
        // if the view still used it to walk cells.
        c.grade->setCurrentIndex(c.grade->model()->index(0, 0));
        QTest::keyClick(c.grade, Qt::Key_Right);
        EXPECT_EQ(c.grade->currentIndex().column(), 1);
        QTest::keyClick(c.grade, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c.frente);
        c.grade->setFocus();
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier. Focus is put back before
        // each key, since the previous one moved it away.
        QTest::keyClick(c.grade, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.tras);
        c.grade->setFocus();
        QTest::keyClick(c.grade, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.frente);
        c.grade->setFocus();
        QTest::keyClick(c.grade, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.tras);
    }
    // A parent widget deletes its children, but this grid is a member of the fixture; detaching it
    // leaves its lifetime to the fixture alone.
    g.grid.setParent(nullptr);
}
