#pragma once
#include <QComboBox>

#include "core/controls/FocoZk.h"

class TComboBoxZk : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBoxZk(QWidget* parent = nullptr);

Q_SIGNALS:
    // The form's OnEnter and OnExit, after the focus colour changed.
    void entered();
    void exited();

private:
    zk::FocoZk foco_;
};
