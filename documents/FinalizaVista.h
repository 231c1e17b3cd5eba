#pragma once
#include "documents/FinalizaDocumento.h"

// The cash form of every document kind: one cash-book row of what is left to pay, nothing of
// its own on the screen; the kind gives the rest. A form declared as cash-like takes it too, its
// row under its own letter and tag.
class TfFinalizaVista : public FormaNaTela {
    Q_OBJECT
public:
    using FormaNaTela::FormaNaTela;
    void confirma() override;
};
