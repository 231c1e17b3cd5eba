#pragma once
#include <QDate>
#include <QString>
#include <functional>

#include "finance/cash_bank/ContasBancarias.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class QLabel;
class QVBoxLayout;

// What the three transfers share: date and amount (refused empty or "R$ 0,00" before any key is
// drawn), "Transferir" and "Fechar", which lets the screen behind read its lists again.
class TfTransferencia : public ui::FormBase {
    Q_OBJECT
public:
    TfTransferencia(const QString& titulo, QWidget* parent = nullptr);

    TEditZk* edData;
    TEditZk* edValor;
    TBitBtnZk* btnTransferir;
    TBitBtnZk* btnFechar;
    std::function<void()> aoFechar;

    void btnTransferirClick();

protected:
    void formShow() override;
    void limpa();
    QDate data() const;
    db::Currency valor() const;
    // After the two checks: the transfer itself, telling the user its outcome.
    virtual void transfere() = 0;
    QVBoxLayout* corpo_;
    QString semData_ = QStringLiteral(
        "O campo data precisa ser preenchido, preencha o campo da data e tente novamente.");
};

// From the cash book to a bank account.
class TfTransferenciaCaixaConta : public TfTransferencia {
    Q_OBJECT
public:
    explicit TfTransferenciaCaixaConta(QWidget* parent = nullptr);
    ContasBancarias* const contasPara;

protected:
    void formShow() override;
    void transfere() override;
};

// From the statement's account (`origem`, its current row) to another account.
class TfTransferenciaContas : public TfTransferencia {
    Q_OBJECT
public:
    explicit TfTransferenciaContas(QWidget* parent = nullptr);
    ContasBancarias* origem = nullptr;
    ContasBancarias* const contasPara;
    QLabel* lbDetalhesContaDe;
    QLabel* lbDetalhesSaldoDe;

protected:
    void formShow() override;
    void transfere() override;

private:
    void detalhaOrigem();
};

// From the statement's account to the cash book.
class TfTransferenciaContaCaixa : public TfTransferencia {
    Q_OBJECT
public:
    explicit TfTransferenciaContaCaixa(QWidget* parent = nullptr);
    ContasBancarias* origem = nullptr;
    QLabel* lbDetalhesConta;
    QLabel* lbDetalhesSaldo;

protected:
    void formShow() override;
    void transfere() override;

private:
    void detalhaConta();
};
