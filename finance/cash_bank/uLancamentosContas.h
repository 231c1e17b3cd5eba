#pragma once
#include <QDate>
#include <functional>

#include "core/cadastro/uManutCadastro.h"

class ContasBancarias;
class TfDadosLancamentosContas;
class TfTransferenciaContas;
class TfTransferenciaContaCaixa;

// The statement of one bank account over a period: the balance carried from before as its first
// row (in memory only), each entry with the balance it leaves, the period's totals, and the
// manual entries, deletions and transfers of the account.
const cadastro::Definicao& DefinicaoLancamentosContas();

class TfLancamentosContas : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfLancamentosContas(QWidget* parent = nullptr);

    ContasBancarias* const contas;
    TEditZk* const edDataInicial;
    TEditZk* const edDataFinal;
    ui::DbGrid* const dbgLancamentosContas;
    QLabel* lbCreditos;
    QLabel* lbDebitos2;
    QLabel* lbDebitos;
    QLabel* lbSaldo2;
    QLabel* lbSaldo;
    TBitBtnZk* btnTransferenciaContas;
    TBitBtnZk* btnTransferenciaCaixa;
    TBitBtnZk* btnImprimir;
    TfDadosLancamentosContas* const dados;
    TfTransferenciaContas* const transferenciaContas;
    TfTransferenciaContaCaixa* const transferenciaCaixa;

    // The statement's printout, filled by the finance reports: it prints the rows, balances
    // and totals the screen holds.
    using Impressao = std::function<void(const TfLancamentosContas&)>;
    static Impressao& imprime();

private:
    void montaExtrato();
    bool exigeConta(const QString& recusa);
    void atualizaConta();
};
