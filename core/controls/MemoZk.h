#pragma once
#include <QColor>
#include <QPlainTextEdit>

#include "core/controls/FocoZk.h"

class TMemoZk : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QColor CorFoco READ CorFoco WRITE setCorFoco)

public:
    explicit TMemoZk(QWidget* parent = nullptr);
    QColor CorFoco() const;
    void setCorFoco(const QColor& cor);

Q_SIGNALS:
    // The form's OnEnter and OnExit, after the focus colour changed.
    void entered();
    void exited();

private:
    zk::FocoZk foco_;
};
