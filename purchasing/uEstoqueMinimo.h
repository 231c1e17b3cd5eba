#pragma once
#include "core/cadastro/ListaLembrete.h"

// The active products at or below their minimum stock, with the quantity up to their maximum.
// Shown among the start-up reminders when the start-up settings ask for it.
class TfEstoqueMinimo : public cadastro::TfListaLembrete {
    Q_OBJECT
public:
    explicit TfEstoqueMinimo(QWidget* parent = nullptr);

    ui::DbGrid* const dbgEstoqueMinimo = grade;
};
