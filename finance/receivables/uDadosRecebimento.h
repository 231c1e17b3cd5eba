#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "finance/receivables/Recebimento.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TEditZk;
class TfSelecionaContaBancaria;
class TMemoZk;
class QFormLayout;
namespace cadastro {
class ComboCadastro;
}
namespace db {
class DataSet;
}
namespace ui {
class LookupCombo;
}

// "Dados do Cheque Recebido": the cheque a customer pays receivables with. The caller sets the
// public fields and shows it before its transaction; "Confirmar" checks what was typed and
// leaves it in Cheque, writing nothing, so nothing is held while the user types. Closed
// otherwise, Cheque stays empty.
class TfQuitarChequeRecebido : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfQuitarChequeRecebido(QWidget* parent = nullptr);

    // Modulo (FormBase): "ContasReceber", "QuitaVariasContasReceber" or
    // "AdiantamentoOrdemServicos".
    qint64 IdModulo = 0;
    QDate Data;
    QString CodigoCliente, NomeCliente, Documento, Titular;
    db::Currency Valor;
    std::optional<recebimento::Cheque> Cheque;

    TEditZk *edNumero, *edDocumento, *edValor, *edData, *edCodCli, *edNomeCli, *edBomPara,
        *edAgencia, *edCC, *edTitular;
    cadastro::ComboCadastro* cbBancos;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnNBanco, *btnConfirmar, *btnFechar;

protected:
    void formShow() override;

private:
    void btnConfirmarClick();
};

// "Preencha os dados do Recebimento com Cartão": the card and its number of instalments. Like
// the cheque dialog it only collects: Cartao is set on "Confirmar", empty otherwise. With Modulo
// "AdiantamentoOrdemServicos" only the card is asked (one instalment).
class TfQuitarCartao : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfQuitarCartao(QWidget* parent = nullptr);

    QDate Data;
    QString Documento;
    std::optional<recebimento::Cartao> Cartao;

    ui::LookupCombo* cbCartoes;
    TEditZk *edValorTotal, *edNumeroParcelas;
    TBitBtnZk *btnConfirmar, *btnFechar;
    db::DataSet* CdsCartoes;

    // The number typed checked against the card's maximum; false when it was refused.
    bool ChecaNumeroMaxParcelas();

protected:
    void formShow() override;

private:
    void btnConfirmarClick();
    QFormLayout* campos_;
};

// What a receipt screen asks before its transaction for the form of payment chosen: the bank
// account, the cheque or the card. The caller names itself (the dialogs' Modulo) and says what
// they show; false, the user told, when nothing was given.
class PedidoPagamento {
public:
    explicit PedidoPagamento(QWidget* dono);

    struct Dados {
        QString modulo;  // "ContasReceber" or "QuitaVariasContasReceber"
        qint64 idModulo = 0;
        QDate data;
        QString codigoCliente, nomeCliente, documento;
        db::Currency valor;
    };
    bool pede(recebimento::Forma forma, const Dados& d, recebimento::Pagamento& p);

    TfSelecionaContaBancaria* const seletorConta;
    TfQuitarChequeRecebido* const dadosCheque;
    TfQuitarCartao* const dadosCartao;
};
