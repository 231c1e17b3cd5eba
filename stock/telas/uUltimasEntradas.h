#pragma once
#include <functional>

#include "platform/ui/FormBase.h"

class QLabel;
class TBitBtnZk;
namespace ui {
class DbGrid;
}

// "Últimas Entradas": every stock entry of one product, newest first, with its supplier,
// quantity, unit value and document. The caller sets `IdProduto` and `lbProduto` first.
class TfUltimasEntradas : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfUltimasEntradas(QWidget* parent = nullptr);

    int IdProduto = 0;
    QLabel* lbProduto;
    ui::DbGrid* DBGUltimasEntradas;
    TBitBtnZk* btnImprimir;
    TBitBtnZk* btnFechar;

    void btnImprimirClick();

    // The printout, filled by the stock reports: the product's text and the rows as shown
    // (`DmMovEstoque().cdsUltimasEntradas`). Unset, "Imprimir" is disabled.
    static std::function<void(const TfUltimasEntradas&)>& imprime();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;
};
