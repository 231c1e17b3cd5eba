#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/Value.h"

namespace report {

// What a report reads from a bound dataset: fields by name and rows through a current row.
// A dataset adapter implements it; the engine positions the row before it reads, and puts the
// row back where it was when it is done.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int fieldIndex(const QString& name) const = 0;  // case-insensitive; -1 when absent
    virtual int rowCount() const = 0;
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    virtual db::Value value(int field) const = 0;  // of the current row
    // The field's display text when the memo gives no format (the dataset's display format).
    virtual QString displayText(int field) const;
};

// Plain text of a value as a report shows it without a format: dates dd/mm/yyyy, amounts with
// two decimals and a decimal comma.
QString plainText(const db::Value& v);

// Rows held in memory: test fixtures and routines that fill their own rows.
class MemoryRowSource : public RowSource {
public:
    explicit MemoryRowSource(QStringList fields = {}) : fields_(std::move(fields)) {}
    void setFields(QStringList fields) { fields_ = std::move(fields); }
    void append(std::vector<db::Value> row) { rows_.push_back(std::move(row)); }
    void clear() {
        rows_.clear();
        row_ = 0;
    }
    void set(int row, const QString& field, const db::Value& v);
    const db::Value& at(int row, const QString& field) const;

    int fieldIndex(const QString& name) const override;
    int rowCount() const override { return int(rows_.size()); }
    int currentRow() const override { return row_; }
    void setCurrentRow(int row) override { row_ = row; }
    db::Value value(int field) const override;

private:
    QStringList fields_;
    std::vector<std::vector<db::Value>> rows_;
    int row_ = 0;
};

}  // namespace report
