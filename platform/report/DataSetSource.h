#pragma once
#include "platform/report/RowSource.h"

namespace db {
class DataSet;
}

namespace report {

// A dataset as a report's row source. Rows are read in the dataset's view order (index and
// filter applied) without moving its cursor, so grids bound to it stay still; display texts
// follow the fields' display formats.
class DataSetSource : public RowSource {
public:
    explicit DataSetSource(db::DataSet& ds) : ds_(ds) {}
    int fieldIndex(const QString& name) const override;
    int rowCount() const override;
    int currentRow() const override { return row_; }
    void setCurrentRow(int row) override { row_ = row; }
    db::Value value(int field) const override;
    QString displayText(int field) const override;

private:
    db::DataSet& ds_;
    int row_ = 0;
};

}  // namespace report
