#pragma once
#include "core/cadastro/uManutCadastro.h"

class TfDadosPerfis;

// The list of profiles (the administrator included), with new, change and delete.
class TfManutPerfis : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    explicit TfManutPerfis(QWidget* parent = nullptr);
    ui::DbGrid* dbgPerfis;
    TfDadosPerfis* fDadosPerfis;
};
