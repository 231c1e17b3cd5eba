/*
 * Fills a combo box from a dataset, showing one field and keeping the other as each item's data.
 * Changes of dataset, empty entry or key kind go through reload() to fill(), which the dataset's
 * signals call directly. It rebuilds the list and restores the choice by key, since rows may have
 * moved. textKeys_ decides the type of the stored data, and the key readers and setters convert to
 * match it.
 */
#include "platform/ui/LookupCombo.h"

namespace ui {

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent) {}

void LookupCombo::setDataSet(db::DataSet* ds, const QString& keyField,
                             const QString& displayField) {
    // Without this the former dataset would go on refilling the list.
    if (ds_) disconnect(ds_, nullptr, this, nullptr);
    ds_ = ds;
    keyField_ = keyField;
    displayField_ = displayField;
    // Lookup lists are short: any change to the rows simply reads them again. The dataset
    // announces from inside its own changes, so these slots never throw.
    for (auto sig : {&db::DataSet::resetDone, &db::DataSet::moved})
        connect(ds, sig, this, &LookupCombo::fill);
    for (auto sig : {&db::DataSet::inserted, &db::DataSet::removed, &db::DataSet::rowChanged})
        connect(ds, sig, this, &LookupCombo::fill);
    reload();
}

void LookupCombo::setEmptyEntry(bool on, qint64 key) {
    empty_ = on;
    emptyKey_ = key;
    reload();
}

void LookupCombo::setTextKeys(bool on) {
    textKeys_ = on;
    reload();
}

void LookupCombo::reload() {
    // A closed dataset is no error here: its fields are not looked for, and fill() lists no rows.
    if (ds_ && ds_->isActive() && (ds_->indexOf(keyField_) < 0 || ds_->indexOf(displayField_) < 0))
        throw std::out_of_range("Campo não encontrado: " + keyField_.toStdString());
    fill();
}

void LookupCombo::fill() noexcept {
    const bool had = currentIndex() >= 0;
    const QVariant keep = currentData();
    // Held to the end of fill(): clearing and adding move the current index, which listeners would
    // take for a choice. They hear nothing either when the former key is gone and the choice falls
    // back.
    QSignalBlocker block(this);
    clear();
    if (empty_) addItem(QString(), textKeys_ ? QVariant(QString()) : QVariant(emptyKey_));
    if (ds_ && ds_->isActive()) {
        // Fields gone after a reopen list no rows here; reload() reports them to its caller.
        const int k = ds_->indexOf(keyField_), d = ds_->indexOf(displayField_);
        if (k >= 0 && d >= 0)
            for (int r = 0; r < ds_->recordCount(); ++r)
                addItem(ds_->valueAt(r, d).toString(), textKeys_
                                                           ? QVariant(ds_->valueAt(r, k).toString())
                                                           : QVariant(ds_->valueAt(r, k).toInt()));
    }
    if (had) {
        selectData(keep);
    } else {
        // Set even for -1, because Qt by itself selects the first item added to an empty combo.
        setCurrentIndex(empty_ ? 0 : -1);
    }
}

void LookupCombo::selectData(const QVariant& key) {
    int i = key.isValid() ? findData(key) : -1;
    if (i < 0) i = empty_ ? 0 : -1;
    setCurrentIndex(i);
}

qint64 LookupCombo::currentKey() const {
    if (textKeys_) return 0;
    if (currentIndex() < 0) return empty_ ? emptyKey_ : 0;
    return currentData().toLongLong();
}

void LookupCombo::setCurrentKey(qint64 key) {
    selectData(textKeys_ ? QVariant(QString::number(key)) : QVariant(key));
}

QString LookupCombo::currentKeyText() const {
    if (currentIndex() < 0) return {};
    return textKeys_ ? currentData().toString() : QString::number(currentData().toLongLong());
}

void LookupCombo::setCurrentKeyText(const QString& key) {
    // Text that is no number converts to 0, so it selects the entry with key 0 when there is one.
    selectData(textKeys_ ? QVariant(key) : QVariant(key.toLongLong()));
}

void LookupCombo::setCurrentKeyValue(const db::Value& key) {
    if (key.isNull())
        selectData(QVariant());
    else if (textKeys_)
        setCurrentKeyText(key.toString());
    else
        setCurrentKey(key.toInt());
}

db::Value LookupCombo::keyValue() const {
    if (textKeys_) {
        const QString k = currentKeyText();
        return db::Value::textOrNull(k);
    }
    const qint64 k = currentKey();
    return db::Value::keyOrNull(k);
}

// With an empty entry of key -1 chosen, currentKey() gives -1, keyValue() Null and this 0.
qint64 LookupCombo::chosenKey() const {
    const db::Value k = keyValue();
    return k.isNull() ? 0 : k.toInt();
}

}  // namespace ui
