#pragma once
#include <QWidget>

class QLabel;

// The splash form: opens the database connection when first shown, then shows the area being
// opened while the program creates its forms.
class TfAbertura : public QWidget {
public:
    explicit TfAbertura(QWidget* parent = nullptr);
    QLabel* Label1;

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool conectou_ = false;
};

// "Não consegui encontrar o banco de dados as possíveis causas podem ser: ..." (single mode).
QString TextoErroMonoposto(const QString& erro);
