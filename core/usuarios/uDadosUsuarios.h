#pragma once
#include "core/cadastro/uDadosCadastro.h"

class TComboBoxZk;
class TfDadosPerfis;

// The user entry form, opened by the user list in the modes "Novo" and "Alterar". The password
// is stored only as its digest; a change always sets it again.
class TfDadosUsuarios : public cadastro::TfDadosCadastro {
    Q_OBJECT
public:
    explicit TfDadosUsuarios(QWidget* parent = nullptr);

    TEditZk *edNome, *edLogin, *edSenha, *edRSenha;
    TComboBoxZk* cbAtivo;
    cadastro::ComboCadastro* cbPerfis;
    TBitBtnZk* btnNPerfil;

private:
    TfDadosPerfis* fDadosPerfis_ = nullptr;  // made on the first "new profile"
};
