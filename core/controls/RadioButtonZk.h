/*
 * A radio button set up wholly in its constructors, overriding no event handler.
 */
#pragma once
#include <QRadioButton>

class TRadioButtonZk : public QRadioButton {
    Q_OBJECT

public:
    explicit TRadioButtonZk(QWidget* parent = nullptr);
    explicit TRadioButtonZk(const QString& text, QWidget* parent = nullptr);
};
