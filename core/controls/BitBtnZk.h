#pragma once
#include <QPushButton>

#include "core/controls/FocoZk.h"

class TBitBtnZk : public QPushButton {
    Q_OBJECT

public:
    explicit TBitBtnZk(QWidget* parent = nullptr);
    explicit TBitBtnZk(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    // The form's OnEnter and OnExit, after the focus colour changed.
    void entered();
    void exited();

private:
    zk::FocoZk foco_;
};
