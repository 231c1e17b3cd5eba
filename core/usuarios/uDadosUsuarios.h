#pragma once
#include <functional>

#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
class TdmUsuarios;
namespace db {
class DataSet;
}
namespace ui {
class LookupCombo;
}

// The user entry form, opened by the user list in the modes "Novo" and "Alterar". The password
// is stored only as its digest; a change always sets it again.
class TfDadosUsuarios : public ui::FormBase {
    Q_OBJECT
public:
    // `perfis` is the profile data module's list of profiles: the form sets its query (every
    // profile, by description) and closes it on "Fechar".
    TfDadosUsuarios(TdmUsuarios& dm, db::DataSet& perfis, QWidget* parent = nullptr);

    int IdUsuario = 0;  // the user being changed; 0 for a new one
    // Opens the profile entry form for a new profile (mode "Novo_Fora"); the profile it saves
    // joins `perfis` and so the combo box. Set by whoever builds the form.
    std::function<void()> AbreNovoPerfil;

    // True, after telling the user and clearing the field, when another user has the login.
    bool LoginExiste();
    void LimparCampos();
    void CamposEmReadOnly(bool CampoEmReadOnly);

    TEditZk *edNome, *edLogin, *edSenha, *edRSenha;
    TComboBoxZk* cbAtivo;
    ui::LookupCombo* cbPerfis;
    TBitBtnZk *btnNPerfil, *btnGravar, *btnFechar;

protected:
    void formShow() override;

private:
    void btnGravarClick();
    void btnNPerfilClick();
    void btnFecharClick();
    bool Grava();

    TdmUsuarios& dm_;
    db::DataSet& perfis_;
};
