#pragma once
#include <QLabel>

// Height follows the font, as an auto-sized label's does.
class TLabelZk : public QLabel {
    Q_OBJECT

public:
    explicit TLabelZk(QWidget* parent = nullptr);
    explicit TLabelZk(const QString& text, QWidget* parent = nullptr);
};
