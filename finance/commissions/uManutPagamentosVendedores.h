#pragma once
#include <QString>
#include <functional>

#include "core/cadastro/uManutCadastro.h"

class QLabel;
class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
class TMemoZk;
class TfPagamentosVendedoresCheque;
class TfSelecionaContaBancaria;

// The entry form of a payment to a seller/employee: "Novo" types one and stays open for the
// next, "Consultar" shows the list's current row. The account and the cheque are asked before
// the save's transaction, which writes the payment, its money row or cheque and the log line.
class TfDadosPagamentosVendedores : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosPagamentosVendedores(QWidget* parent = nullptr);

    // Operacao (FormBase): "Novo" or "Consultar".
    qint64 IDPagamentoVendedor = 0;

    TEditZk* edData;
    TEditZk* edCodVen;
    TEditZk* edNomeVen;
    TBitBtnZk* btnBVen;
    TEditZk* edHistorico;
    TEditZk* edValor;
    TMemoZk* edObservacoes;
    TComboBoxZk* cbFormaPagamento;
    QLabel* lbFormaPagamento;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;
    TfSelecionaContaBancaria* const contas;
    TfPagamentosVendedoresCheque* const cheque;

    // Run when the form closes after "Novo" (the list filters again).
    std::function<void()> aoFechar;

    void btnGravarClick();

protected:
    void formShow() override;

private:
    void limpaCampos();
    void consulta();
    void edCodVenExit();
    // The refusal of the typed seller (unknown, inactive, blocked); empty when it may be paid.
    QString recusaVendedor(qint64 codigo, QString* nome = nullptr) const;
};

const cadastro::Definicao& DefinicaoPagamentosVendedores();

// "Pagamentos a Vendedores/Funcionários": the payments by period and seller.
class TfManutPagamentosVendedores : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutPagamentosVendedores(QWidget* parent = nullptr);

    // Prints the receipt of one payment; filled by the finance reports. Unset: "Imprimir
    // Recibo" is disabled.
    using Impressao = std::function<void(qint64 idPagamentoVendedor)>;
    static Impressao& imprime();

    TfDadosPagamentosVendedores* const dados;
    TBitBtnZk* btnRecibo;

    void btnReciboClick();
};
