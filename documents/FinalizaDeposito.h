#pragma once
#include "documents/FinalizaDocumento.h"

class BlocoDeposito;
class QComboBox;

// The PIX, deposit or transfer form of every document kind: one entry of what is left to pay on
// the chosen bank account, dated the deposit day (the invoice's, for a kind that stores no
// deposit date). The kind words a failure (`falhaDeposito`) and may list the accounts plainly
// (`contasSimples`).
class TfFinalizaDeposito : public FormaNaTela {
    Q_OBJECT
public:
    explicit TfFinalizaDeposito(TfFinalizaDocumento& tela);

    BlocoDeposito* deposito;
    TEditZk* edDataDeposito;
    QComboBox* cbContas;

    void confirma() override;
    void mostra() override;
};
