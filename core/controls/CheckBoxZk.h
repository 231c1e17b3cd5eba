/*
 * A check box with a fixed look, otherwise behaving as QCheckBox.
 */
#pragma once
#include <QCheckBox>

class TCheckBoxZk : public QCheckBox {
    Q_OBJECT

public:
    explicit TCheckBoxZk(QWidget* parent = nullptr);
    explicit TCheckBoxZk(const QString& text, QWidget* parent = nullptr);
};
