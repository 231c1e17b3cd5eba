#pragma once
#include "service_orders/uFinalizaOrdemServicos.h"

class ContasBancarias;
namespace ui {
class LookupCombo;
}

// A service order paid by PIX, deposit or transfer: the commission and one credit of what the
// advances leave to pay on the chosen bank account, dated the deposit day; the log line inside
// the transaction.
class TfFinalizaOrdemServicosDeposito : public TfFinalizaOrdemServicos {
    Q_OBJECT
public:
    explicit TfFinalizaOrdemServicosDeposito(QWidget* parent = nullptr);

    void btnConfirmarClick() override;

    TEditZk* edDataDeposito;
    ContasBancarias* contas;
    ui::LookupCombo* cbContas;

protected:
    void formShow() override;
};

TfFinalizaOrdemServicosDeposito& FinalizaOrdemServicosDeposito();
