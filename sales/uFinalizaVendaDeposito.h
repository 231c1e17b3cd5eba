#pragma once
#include "sales/uFinalizaVenda.h"

namespace db {
class DataSet;
}

// A sale paid by PIX, deposit or transfer: the commission and one credit on the chosen bank
// account (its balance recomputed), with the deposit date.
class TfFinalizaVendaDeposito : public TfFinalizaVenda {
    Q_OBJECT
public:
    explicit TfFinalizaVendaDeposito(QWidget* parent = nullptr);

    void btnConfirmarClick() override;

    db::DataSet* CdsContas;  // every bank account with its bank, by nickname
    TEditZk* edDataDeposito;
    TComboBoxZk* cbContas;  // APELIDO, keyed by ID_CONTA

protected:
    void formShow() override;
};

TfFinalizaVendaDeposito& FinalizaVendaDeposito();
