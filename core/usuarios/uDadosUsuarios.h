#pragma once
#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
class TfDadosPerfis;
namespace cadastro {
class ComboCadastro;
}

// The user entry form, opened by the user list in the modes "Novo" and "Alterar". The password
// is stored only as its digest; a change always sets it again.
class TfDadosUsuarios : public ui::FormBase {
    Q_OBJECT
public:
    // Writes through dmUsuarios().CdsUsuarios (the list's rows, current row = the user being
    // changed); the profile combo box reads the profiles itself at each showing.
    explicit TfDadosUsuarios(QWidget* parent = nullptr);

    int IdUsuario = 0;  // the user being changed; 0 for a new one

    // True, after telling the user and clearing the field, when another user has the login.
    bool LoginExiste();
    void LimparCampos();
    void CamposEmReadOnly(bool CampoEmReadOnly);

    TEditZk *edNome, *edLogin, *edSenha, *edRSenha;
    TComboBoxZk* cbAtivo;
    cadastro::ComboCadastro* cbPerfis;
    TBitBtnZk *btnNPerfil, *btnGravar, *btnFechar;

protected:
    void formShow() override;

private:
    void btnGravarClick();
    void btnNPerfilClick();
    void btnFecharClick();
    bool Grava();

    TfDadosPerfis* fDadosPerfis_ = nullptr;  // made on the first "new profile"
};
