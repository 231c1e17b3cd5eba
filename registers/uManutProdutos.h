#pragma once
#include "registers/ListaProdutos.h"

class TfDadosProdutos;
class TfReajustePrecos;
class TBitBtnZk;

// The product list: find, create, change, show and delete products; and the picker that hands
// a chosen product's code to the item-entry, stock, report and label forms.
class TfManutProdutos : public TfListaProdutos {
    Q_OBJECT
public:
    explicit TfManutProdutos(QWidget* parent = nullptr);

    TBitBtnZk* btnReajustar;
    void btnReajustarClick();

    TfDadosProdutos& entrada() const;

private:
    TfReajustePrecos* reajuste_ = nullptr;
};
