#pragma once
#include "sales/uFinalizaVenda.h"

// A sale paid on the spot: the commission and one cash-book credit of the net amount.
class TfFinalizaVendaVista : public TfFinalizaVenda {
    Q_OBJECT
public:
    explicit TfFinalizaVendaVista(QWidget* parent = nullptr);

    void btnConfirmarClick() override;

protected:
    void formShow() override;
};

TfFinalizaVendaVista& FinalizaVendaVista();
