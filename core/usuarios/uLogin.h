#pragma once
#include <functional>

#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TEditZk;

// The login dialog ("Identifique-se"). Admits only an active user whose stored digest matches
// the typed login and password; then sets AMB_IdUsuario and AMB_IdPerfilUsuario, applies the
// menu permissions and closes accepted. "Fechar" (and Esc) ends the program. No title-bar
// buttons, and a taskbar entry of its own while the main window is still hidden.
class TfLogin : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfLogin(QWidget* parent = nullptr);

    // The main window's SetaPermissoesMenu, run after a successful login, before closing.
    std::function<void()> SetaPermissoesMenu;

    TEditZk *edLogin, *edSenha;
    TBitBtnZk *btnLogin, *btnFechar;

protected:
    void formShow() override;

private:
    void btnLoginClick();
    void btnFecharClick();
    void RecusaSenha();
};

// The start-up's login, for the main window to call when login is on (AMB_Login): shows TfLogin
// modally and returns true when a user logged in (AMB_IdUsuario and AMB_IdPerfilUsuario set,
// `setaPermissoesMenu` already run). False means the dialog was closed without a login: the
// program's end has then been requested (ui::terminationRequested()) and start-up must stop.
bool ExecutaLogin(const std::function<void()>& setaPermissoesMenu);
