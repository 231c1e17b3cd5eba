#pragma once
#include <QDateTime>
#include <functional>

#include "platform/ui/FormBase.h"

class QLabel;
class QProgressBar;
class TBitBtnZk;

// What a backup or a restore is doing while it runs: its phase and how far it went, in
// Portuguese (the engine's own lines go to the log).
class TfProgressoBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfProgressoBackup(const QString& titulo, const QString& inicio,
                               QWidget* parent = nullptr);
    void adiciona(const QString& linha);
    QLabel* Fase;
    QProgressBar* Andamento;
};

class TfBackup : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfBackup(QWidget* parent = nullptr);

    TBitBtnZk *btnBackup, *btnFechar;
    // The clock that names the proposed file; tests fix it.
    static std::function<QDateTime()> relogio;

private:
    void btnBackupClick();
};

class TfRestauraBackup : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfRestauraBackup(QWidget* parent = nullptr);

    TBitBtnZk *btnRestaura, *btnFechar;

private:
    void btnRestauraClick();
};
