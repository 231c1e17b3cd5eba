#pragma once
#include <QColor>
#include <QHash>
#include <QTableView>
#include <functional>

#include "platform/db/DataSet.h"

namespace ui {

class DataSetModel;

// The read-only data grid of lists: whole-row selection that follows the dataset's current
// record (and moves it), even records on clInfoBk, the selected row highlighted in bold, and a
// title click that sorts through the dataset's index named after the column's field.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    static const QColor Highlight;  // clGradientInactiveCaption

    explicit DbGrid(QWidget* parent = nullptr);

    void setDataSet(db::DataSet* ds, const QStringList& columns = {});
    db::DataSet* dataSet() const;
    DataSetModel* dataModel() const { return model_; }

    QString fieldAt(int column) const;  // empty when none
    int columnOf(const QString& field) const;
    void setColumnTitle(const QString& field, const QString& title);
    void setStriped(bool on);
    // A colour for the text of a row (a register's inactive records in red); invalid = default.
    void setRowForeground(std::function<QColor(const db::RowRef&)> f);

    // Sorting. The sort column is the one whose title is bold.
    bool isSortable(int column) const;
    int sortColumn() const;                 // -1 when none
    bool nextDescending(int column) const;  // the direction the next click on it gives
    // Sorts by the column: an index named after its field that is not the current one is
    // selected again as it was; otherwise it is (re)built with the direction given.
    void sortByColumn(int column, bool descending);
    void setTitleClickSorts(bool on) { titleSorts_ = on; }
    // Runs `reopen` (which reads the rows again) and sorts them by the column and direction the
    // user had chosen; with none chosen they keep the query's order.
    void keepSortAcross(const std::function<void()>& reopen);
    // Chooses the sort column of a closed dataset's next fill: its title turns bold and the
    // rows come in its order from the first packet, with no sort of the rows by another column
    // first. On an open dataset only the title changes.
    void setSortColumn(int column, bool descending);
    // A column's least width in pixels; its values and title may make it wider.
    void setColumnWidthFor(const QString& field, int width);
    // Rows measured for the widths of a list's columns: its first packet.
    static constexpr int kLinhasMedidas = 200;
    // For a grid of a few rows: each column as wide as its widest text (every row is measured),
    // the column of `fillField` taking whatever the view has left; too wide for the view, the
    // widest text columns narrow, never below their titles, before it scrolls sideways.
    void fitColumnsToContents(const QString& fillField);
    // For a list of many columns that must fit its window: a title may wrap onto a second line
    // at a space, so its column need only be as wide as the longer of its two halves; columns
    // still too wide make the widest text columns narrow, evenly from the top and never below
    // their titles (their least widths give way), before the list scrolls.
    void fitToWidth();
    // The width that shows every column at its measured width, frame and scroll bar included.
    int neededWidth() const;

Q_SIGNALS:
    void titleClicked(int column);
    void rowActivated();  // Enter or double click on a row

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    void onTitleClicked(int column);
    void followDataSet(int row);
    void sizeColumns();
    void growColumns(int first, int last);
    void fitColumns();
    void spread();
    void narrow(const std::vector<int>& texts, const QHash<int, int>& widths,
                const QHash<int, int>& floors, int excess);

    DataSetModel* model_ = nullptr;
    bool titleSorts_ = true;
    bool syncing_ = false;
    QHash<QString, int> widths_;
    QString fillField_;        // set: columns fit their contents
    QHash<int, int> medidas_;  // each column's measured width, before any room is spread
    bool spreading_ = false;
    bool userSized_ = false;
    bool cabe_ = false;      // fitToWidth
    QHash<int, int> pisos_;  // with cabe_: how narrow each column may become
};

}  // namespace ui
