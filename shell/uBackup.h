#pragma once
#include <QDateTime>
#include <functional>

#include "platform/ui/FormBase.h"

class QPlainTextEdit;
class TBitBtnZk;

// The service's report, line by line, while a backup or a restore runs.
class TfProgressoBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfProgressoBackup(const QString& titulo, QWidget* parent = nullptr);
    void adiciona(const QString& linha);
    QPlainTextEdit* Saida;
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
