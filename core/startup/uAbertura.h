#pragma once
#include <QWidget>

class QEventLoop;
class QLabel;
namespace db {
class Error;
}

// The splash form: shown and painted first, then it opens the database connection (FormShow),
// then it shows the area being opened while the program creates its forms.
class TfAbertura : public QWidget {
public:
    explicit TfAbertura(QWidget* parent = nullptr);
    QLabel* Label1;

    // Shows the splash and returns once it is painted on the screen.
    void Exibe();
    // Opens the connection, or asks where the database is, or requests the program's end.
    void FormShow();
    bool Pintado() const { return pintado_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool pintado_ = false;
    QEventLoop* espera_ = nullptr;
};

// "Não consegui encontrar o banco de dados as possíveis causas podem ser: ..." (single mode),
// after the engine's cause in Portuguese.
QString TextoErroMonoposto(const db::Error& erro);
