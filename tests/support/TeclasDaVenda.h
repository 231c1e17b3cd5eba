#pragma once
#include <QTest>
#include <QWidget>
#include <initializer_list>

namespace test {

// The keys the sale's form answers with its line buttons and notes (F2 include, F3 remove, F6
// notes, F8 change), pressed as the clerk does in each of `onde` in turn, the focus there.
inline void pressionaTeclasDaVenda(std::initializer_list<QWidget*> onde) {
    for (QWidget* w : onde) {
        w->setFocus();
        for (const Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F6, Qt::Key_F8})
            QTest::keyClick(w, k);
    }
}

}  // namespace test
