#pragma once
#include <QComboBox>
#include <QPointer>

#include "platform/db/DataSet.h"

namespace ui {

// A drop-down list over a dataset's rows (a key field and a field to show), with an optional
// empty first entry that lives only in the combo. Integer keys: 0 or below stands for "none".
// Text keys (setTextKeys): the empty text stands for "none".
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    void setDataSet(db::DataSet* ds, const QString& keyField, const QString& displayField);
    // The empty entry, with key 0 (or -1, as the caller's convention has it).
    void setEmptyEntry(bool on, qint64 key = 0);
    void reload();  // reads the rows again; the chosen key stays when it is still listed

    qint64 currentKey() const;       // the empty entry's key when nothing is chosen
    void setCurrentKey(qint64 key);  // a key not listed selects the empty entry (or nothing)
    db::Value keyValue() const;      // Null for "none": what is stored
    qint64 chosenKey() const;        // 0 for "none", whatever the empty entry's key

    void setTextKeys(bool on);  // the key field holds text codes instead of integers
    QString currentKeyText() const;
    void setCurrentKeyText(const QString& key);  // as setCurrentKey
    // Either kind, as stored: Null chooses the empty entry (or nothing).
    void setCurrentKeyValue(const db::Value& key);

private:
    void fill() noexcept;
    void selectData(const QVariant& key);

    QPointer<db::DataSet> ds_;
    QString keyField_, displayField_;
    bool empty_ = false;
    qint64 emptyKey_ = 0;
    bool textKeys_ = false;
};

}  // namespace ui
