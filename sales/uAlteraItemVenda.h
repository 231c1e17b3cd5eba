#pragma once
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TfDadosVendas;

// The quantity (and, where the settings allow, the unit price) of the sale's selected item
// replaced: the new quantity is the line's whole quantity, not an addition.
class TfAlteraItemVenda : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfAlteraItemVenda(QWidget* parent = nullptr);

    TfDadosVendas* venda = nullptr;  // the entry form whose current item is changed

    void CalculaVTotal();
    void btnGravarClick();

    TEditZk *edCodPro, *edDescPro, *edUnid, *edQuantAtual, *edQuantNova, *edValorUnitario,
        *edValorTotal;
    TBitBtnZk *btnGravar, *btnFechar;

protected:
    void formShow() override;
};

// "F8 - Alterar Item" of the entry form: refuses no item and a sale no longer open (the list
// refreshed and the entry form closed), otherwise the dialog, then the totals again.
void AbreAlteraItemVenda(TfDadosVendas& venda);
