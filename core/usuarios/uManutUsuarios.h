#pragma once
#include "core/cadastro/uManutCadastro.h"

class TfDadosUsuarios;

// The user list. From the menu it offers "Novo"; as a picker "&Selecionar" instead, which only
// closes the list. Owns the user entry form it opens.
class TfManutUsuarios : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    // Lists dmUsuarios().CdsUsuarios.
    explicit TfManutUsuarios(QWidget* parent = nullptr);

    TfDadosUsuarios* fDadosUsuarios;
    TRadioButtonZk *rbLogin, *rbNome;
    ui::DbGrid* dbgUsuarios;
};
