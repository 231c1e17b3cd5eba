#pragma once
#include "finance/cheques_cards/DataModuleChequesRecebidos.h"
#include "finance/cheques_cards/uDadosCheque.h"

class TComboBoxZk;
class TfSelecionaContaBancaria;
namespace cadastro {
class ComboCadastro;
}

// A cheque received by hand: entered, changed while open or bounced, cleared into the cash book
// or a bank account, or shown. Its customer, bank, holder and the seller who earns a commission
// on it are its own fields.
class TfDadosChequesRecebidos : public TfDadosCheque {
    Q_OBJECT
public:
    explicit TfDadosChequesRecebidos(QWidget* parent = nullptr);

    qint64& IDChequeRecebido = IDCheque;
    qint64 IdContaBancaria = 0;  // written by the account chooser

    TEditZk *edCodCli, *edNomeCli, *edAgencia, *edCC, *edTitular, *edCodVen, *edNomeVen,
        *edComissao;
    cadastro::ComboCadastro* cbBancos;
    TComboBoxZk* cbLocalBaixa;
    TLabelZk *lbLocalBaixa, *lbConta;
    TBitBtnZk *btnBCli, *btnNCli, *btnNBanco, *btnBVen;
    TfSelecionaContaBancaria* seletorConta;

    ChequeRecebidoDigitado digitado() const;

protected:
    void limpaProprios() override;
    void mostraProprios(db::DataSet& linha) override;
    void somenteLeitura(bool sim) override;
    void confere(cheque::Operacao op) override;
    bool antesDeGravar(cheque::Operacao op) override;
    qint64 grava(cheque::Operacao op, db::Connection& c) override;
    bool codigoEmUso(qint64 codigo) const override;
    qint64 proximoCodigo() const override;
    const QStringList& colunasDigitadas() const override;
    QWidget* campoDe(cheque::Campo campo) const override;
    void aposMostrar() override;

private:
    void mostraLocalBaixa(bool sim);
    QString localBaixa_;
    qint64 idConta_ = 0;
};
