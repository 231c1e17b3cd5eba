#pragma once
#include "core/cadastro/uManutCadastro.h"

class TCheckBoxZk;
class TfDadosCaixa;
class TfTransferenciaCaixaConta;

// The cash book: the rows of a period, credits and debits shown or not, debits in red, and the
// totals of the period or of everything up to its end, which the two boxes do not change.
const cadastro::Definicao& DefinicaoCaixa();

class TfManutCaixa : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutCaixa(QWidget* parent = nullptr);

    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    TCheckBoxZk* const cbCreditos;
    TCheckBoxZk* const cbDebitos;
    TCheckBoxZk* cbSaldoAnterior;
    QLabel* lbCreditos;
    QLabel* lbDebitos;
    QLabel* lbSaldo;
    ui::DbGrid* const dbgCaixa;
    TBitBtnZk* btnTransferencia;
    TfDadosCaixa* const dados;
    TfTransferenciaCaixaConta* const transferencia;

    void CalculaTotais();

private:
    void zeraTotais();
};
