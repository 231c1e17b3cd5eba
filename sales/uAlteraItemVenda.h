#pragma once
#include "documents/AlteraLinha.h"

class TfDadosVendas;

// The quantity (and, where the settings allow, the unit price) of the sale's selected item
// replaced: the new quantity is the line's whole quantity, not an addition.
class TfAlteraItemVenda : public TfAlteraLinha {
    Q_OBJECT
public:
    explicit TfAlteraItemVenda(QWidget* parent = nullptr);
};

// "F8 - Alterar Item" of the entry form: refuses no item and a sale no longer open (the list
// refreshed and the entry form closed), otherwise the dialog, then the totals again.
void AbreAlteraItemVenda(TfDadosVendas& venda);
