#pragma once
#include "core/cadastro/ListaLembrete.h"

// The active customers whose birthday falls in the current month, earliest day first. Shown
// among the start-up reminders when the start-up settings ask for it.
class TfAniversariantesMes : public cadastro::TfListaLembrete {
    Q_OBJECT
public:
    explicit TfAniversariantesMes(QWidget* parent = nullptr);

    ui::DbGrid* const dbgAniversariantesMes = grade;
};
