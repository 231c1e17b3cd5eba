#pragma once
#include <QWidget>
#include <future>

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
    // Starts opening the database on another thread when the program's folder says where it is,
    // so the splash paints and the main window is built meanwhile. FormShow() waits for it.
    void IniciaConexao();
    // Opens the connection (or waits for the one started), or asks where the database is, or
    // requests the program's end.
    void FormShow();
    bool Pintado() const { return pintado_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool pintado_ = false;
    QEventLoop* espera_ = nullptr;
    std::future<void> conexao_;
};

// "Não consegui encontrar o banco de dados as possíveis causas podem ser: ..." (single mode),
// after the engine's cause in Portuguese.
QString TextoErroMonoposto(const db::Error& erro);
