#pragma once
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TfDadosPerfis;
namespace ui {
class DbGrid;
}

// The list of profiles (the administrator included), with new, change and delete.
class TfManutPerfis : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfManutPerfis(QWidget* parent = nullptr);

    TEditZk* edFiltro;
    TBitBtnZk* btnFiltrar;
    TBitBtnZk* btnMostrarTodos;
    ui::DbGrid* dbgPerfis;
    TBitBtnZk* btnNovo;
    TBitBtnZk* btnAlterar;
    TBitBtnZk* btnExcluir;
    TBitBtnZk* btnFechar;
    TfDadosPerfis* fDadosPerfis;

    void Filtrar(bool todos);
    // Why the profile cannot be deleted ("1 usuário", "2 usuários"); empty when it can.
    QString PreExclusao(int idPerfil);

    void btnNovoClick();
    void btnAlterarClick();
    void btnExcluirClick();

protected:
    void formShow() override;

private:
    int perfilAtual() const;
};
