#pragma once
#include "documents/BlocoCheques.h"
#include "service_orders/uFinalizaOrdemServicos.h"

// A service order paid with one or more cheques, optionally with a down payment in cash, the
// advances already paid counting towards the total: confirming records the down payment in the
// cash book, every cheque as a received cheque tagged with the order, the seller's commission
// spread over the down payment, the advances and the cheques, and the finished order.
class TfFinalizaOrdemServicosCheque : public TfFinalizaOrdemServicos {
    Q_OBJECT
public:
    explicit TfFinalizaOrdemServicosCheque(QWidget* parent = nullptr);

    bool CalculaValorTotal();
    void CalculaTotalCheques();
    void ReadOnlyCampos(bool ReadOnly);
    void btnConfirmarClick() override;

    TEditZk *edValorTotalDescontos, *edEntrada, *edNroCheques;
    db::DataSet* CdsCheques;
    TEditZk *edData, *edBomPara, *edValorCheque, *edTitular;
    TComboBoxZk* cbBancos;
    TBitBtnZk *btnIncluirCheque, *btnExcluirCheque;
    TLabelZk *lbTotalChequesLancados, *lbValorRestante;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    BlocoCheques* cheques_;
    db::Currency entrada() const;
};

TfFinalizaOrdemServicosCheque& FinalizaOrdemServicosCheque();
