#pragma once
#include <QString>
#include <array>

// The workstation's configimp.INI: fills the cached print settings and writes every missing key
// with its default (a file that does not exist is created with all of them).
void CarregaConfigImp();

// ConfigToolBar.ini: which main-window toolbar buttons show.
struct BotaoBarra {
    const char* chave;      // key in section TOOLBAR
    const char* botao;      // button's object name
    const char* separador;  // the separator after it
    const char* texto;      // check box text on the toolbar settings screen
};
inline constexpr int kBotoesBarra = 17;
extern const std::array<BotaoBarra, kBotoesBarra> BotoesBarra;

// The seventeen visibility flags in table order; missing keys are written as -1 (shown), a
// missing file is created with all of them; a value that is no boolean counts as shown.
std::array<bool, kBotoesBarra> LeConfigToolBar();
