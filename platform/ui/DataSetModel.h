#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/db/DataSet.h"

namespace ui {

// Serves a DataSet to a view: one model row per record in view order, one column per visible
// field (or the fields the grid names). Formats only the cells the view asks for.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static const QColor InfoBk;  // clInfoBk, the background of even records

    explicit DataSetModel(db::DataSet* ds, QObject* parent = nullptr);

    db::DataSet* dataSet() const { return ds_; }
    void setColumns(const QStringList& fields);  // empty: every visible field, in order
    int fieldAt(int column) const;               // the dataset's field index; -1 when none
    int columnOf(const QString& field) const;    // -1 when not shown
    void setTitle(const QString& field, const QString& title);
    void setBoldColumn(int column);
    int boldColumn() const { return bold_; }
    void setStriped(bool on);
    void setRowForeground(std::function<QColor(const db::RowRef&)> f);
    // A colour for one cell's text, by the row and the dataset's field index (negative amounts
    // in red); invalid: the row's colour.
    void setCellForeground(std::function<QColor(const db::RowRef&, int field)> f);
    // The text an empty value of the field shows; none: nothing.
    void setNullText(const QString& field, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // The dataset's next packet, as the view scrolls to its last row.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void rebuildColumns();

    QPointer<db::DataSet> ds_;
    QStringList wanted_;
    std::vector<int> columns_;
    QHash<QString, QString> titles_;
    QHash<QString, QString> nullTexts_;  // by the field's upper-case name
    int bold_ = -1;
    bool striped_ = true;
    std::function<QColor(const db::RowRef&)> foreground_;
    std::function<QColor(const db::RowRef&, int)> cellForeground_;
};

}  // namespace ui
