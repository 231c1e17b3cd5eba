#pragma once
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TfDadosVendas;

// Every product of a product kit added to the sale at the kit's prices, times a number of kits.
class TfKitsVenda : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfKitsVenda(QWidget* parent = nullptr);

    TfDadosVendas* venda = nullptr;  // the entry form the kit goes into

    void edCodKitExit();
    void CalculaVTotal();
    void btnBKitClick();
    void btnNKitClick();
    void btnIncluirKitClick();

    TEditZk *edCodKit, *edDescKit, *edQuantidade, *edValorUnitario, *edValorTotal;
    TBitBtnZk *btnBKit, *btnNKit, *btnIncluirKit, *btnFechar;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// "Incluir Kit" of the entry form.
void AbreKitsVenda(TfDadosVendas& venda);
