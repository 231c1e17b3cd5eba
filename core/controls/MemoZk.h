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
    // Why the text cannot be stored as it stands (a character outside the database's character
    // set), naming the field; empty when it can. Told on leaving, and at the save.
    QString recusa() const;

Q_SIGNALS:
    // The form's OnEnter and OnExit, after the focus colour changed.
    void entered();
    void exited();

private:
    zk::FocoZk foco_;
};
