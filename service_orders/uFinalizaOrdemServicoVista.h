#pragma once
#include "service_orders/uFinalizaOrdemServicos.h"

class ContasBancarias;
namespace ui {
class LookupCombo;
}

// A service order paid on the spot: the commission and one cash-book credit of what the advances
// leave to pay, dated the finishing day.
class TfFinalizaOrdemServicoVista : public TfFinalizaOrdemServicos {
    Q_OBJECT
public:
    explicit TfFinalizaOrdemServicoVista(QWidget* parent = nullptr);

    void btnConfirmarClick() override;

protected:
    TfFinalizaOrdemServicoVista(QWidget* parent, bool comConta);
    void formShow() override;
    db::Currency abatimento() const override { return adiantamento(); }
    // The shared checks before the writer: the totals, "Valor Total a Pagar" not below 0, the
    // hour and both maximums.
    bool confereVista();
};

// A service order paid by PIX, deposit or transfer: the commission and one credit of what the
// advances leave to pay on the chosen bank account, dated the deposit day; the log line inside
// the transaction.
class TfFinalizaOrdemServicosDeposito : public TfFinalizaOrdemServicoVista {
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

TfFinalizaOrdemServicoVista& FinalizaOrdemServicoVista();
TfFinalizaOrdemServicosDeposito& FinalizaOrdemServicosDeposito();
