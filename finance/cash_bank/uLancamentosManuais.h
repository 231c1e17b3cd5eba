#pragma once
#include <QDate>
#include <QString>
#include <functional>

#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TComboBoxZk;
class QLabel;
class QGridLayout;

// One credit or debit typed by hand: date, direction, document, text and amount, refused before
// anything is written while the date is empty or the amount still reads "R$ 0,00".
class TfLancamentoManual : public ui::FormBase {
    Q_OBJECT
public:
    // `texto` names the text edit (edDescricao, edHistorico) of `tamanho` characters.
    TfLancamentoManual(const QString& titulo, const char* texto, const QString& rotuloTexto,
                       int tamanho, QWidget* parent = nullptr);

    TEditZk* edData;
    TComboBoxZk* cbDC;
    TEditZk* edDocumento;
    TEditZk* edTexto;
    TEditZk* edValor;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

    void btnGravarClick();
    // Run by "Fechar" before the form closes (the list behind shows the new rows).
    std::function<void()> aoFechar;

protected:
    void formShow() override;
    void limpa();
    QString dc() const;  // "C" for "CRÉDITO", "D" for "DÉBITO"
    QDate data() const;
    db::Currency valor() const;
    // Writes the entry in its own transaction; a throw is rolled back and told by the form.
    virtual void grava() = 0;
    virtual void aposGravar() {}
    virtual QString falha() const = 0;
    QGridLayout* campos_;
    QString semData_ = QStringLiteral(
        "O campo data precisa ser preenchido, preencha o campo da data e tente novamente.");
};

// A cash-book row typed by hand ("CAIXA").
class TfDadosCaixa : public TfLancamentoManual {
    Q_OBJECT
public:
    explicit TfDadosCaixa(QWidget* parent = nullptr);
    TEditZk* const edDescricao;

protected:
    void grava() override;
    QString falha() const override;
};

// A bank entry typed by hand for the statement's account ("CONTA", key 0), with the balance it
// leaves previewed as the amount is typed.
class TfDadosLancamentosContas : public TfLancamentoManual {
    Q_OBJECT
public:
    explicit TfDadosLancamentosContas(QWidget* parent = nullptr);
    TEditZk* const edHistorico;
    QLabel* lbSaldoAtual;
    QLabel* lbMensagem;

    qint64 IDConta = 0;
    QString apelidoConta;       // for the log line
    db::Currency saldoInicial;  // the account's stored balance when the form opened

protected:
    void formShow() override;
    void grava() override;
    void aposGravar() override;
    QString falha() const override;

private:
    void previa();
    db::Currency saldo_;
};
