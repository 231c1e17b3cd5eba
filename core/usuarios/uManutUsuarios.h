#pragma once
#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TEditZk;
class TRadioButtonZk;
class TfDadosUsuarios;
namespace ui {
class DbGrid;
}

// The user list. `Operacao` "Manutencao" (from the menu) offers "Novo"; "Busca" offers
// "&Selecionar" instead, which only closes the list. Owns the user entry form it opens.
class TfManutUsuarios : public ui::FormBase {
    Q_OBJECT
public:
    // Lists dmUsuarios().CdsUsuarios.
    explicit TfManutUsuarios(QWidget* parent = nullptr);

    // Reads the users again: all of them, or those whose login or name (as the radio buttons
    // say) contains the filter text. Keeps the grid's sort.
    void Filtrar(bool Todos);

    TfDadosUsuarios* fDadosUsuarios;
    TRadioButtonZk *rbLogin, *rbNome;
    TEditZk* edFiltro;
    ui::DbGrid* dbgUsuarios;
    TBitBtnZk *btnFiltrar, *btnMostrarTodos, *btnNovo, *btnAlterar, *btnExcluir, *btnSelecionar,
        *btnFechar;

protected:
    void formShow() override;

private:
    void btnNovoClick();
    void btnAlterarClick();
    void btnExcluirClick();
};
