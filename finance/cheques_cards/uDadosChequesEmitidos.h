#pragma once
#include "finance/cheques_cards/DataModuleChequesEmitidos.h"
#include "finance/cheques_cards/uDadosCheque.h"

class ContasBancarias;

// A cheque the firm issues by hand on one of its accounts: entered, changed while open or
// bounced, cleared (the amount leaves the account), or shown; beside the account its bank,
// branch, number and balance.
class TfDadosChequesEmitidos : public TfDadosCheque {
    Q_OBJECT
public:
    explicit TfDadosChequesEmitidos(QWidget* parent = nullptr);

    qint64& IDChequeEmitido = IDCheque;

    TEditZk *edCodFor, *edRazao;
    TBitBtnZk *btnBFor, *btnNFor;
    ContasBancarias* const contas;

    ChequeEmitidoDigitado digitado() const;

protected:
    void limpaProprios() override;
    void mostraProprios(db::DataSet& linha) override;
    void somenteLeitura(bool sim) override;
    void confere(cheque::Operacao op) override;
    qint64 grava(cheque::Operacao op, db::Connection& c) override;
    bool codigoEmUso(qint64 codigo) const override;
    qint64 proximoCodigo() const override;
    const QStringList& colunasDigitadas() const override;
    QWidget* campoDe(cheque::Campo campo) const override;
};
