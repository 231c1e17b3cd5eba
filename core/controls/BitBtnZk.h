#pragma once
#include <QPushButton>

#include "core/controls/FocoZk.h"

class TBitBtnZk : public QPushButton {
    Q_OBJECT

public:
    explicit TBitBtnZk(QWidget* parent = nullptr);
    explicit TBitBtnZk(const QString& text, QWidget* parent = nullptr);

    // A button whose screen is not part of the program yet: disabled, its hint saying why; made
    // available again, it gets its own hint back.
    void setDisponivel(bool disponivel, const QString& motivo);

protected:
    // Every way a button is pressed ends here before its clicked signal: the form's fields are
    // asked first (ui::conferePressao), and a press they refuse emits nothing.
    void nextCheckState() override;

Q_SIGNALS:
    // The form's OnEnter and OnExit, after the focus colour changed.
    void entered();
    void exited();

private:
    zk::FocoZk foco_;
    bool indisponivel_ = false;
    QString dicaPropria_;
};
