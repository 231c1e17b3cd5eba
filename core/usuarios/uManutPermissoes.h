#pragma once
#include "platform/ui/FormBase.h"

class TBitBtnZk;
namespace ui {
class DbGrid;
class LookupCombo;
}  // namespace ui

// Grants and withdraws, code by code, what a profile may do. Each toggle re-seals its row and
// is saved at once.
class TfManutPermissoes : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfManutPermissoes(QWidget* parent = nullptr);

    ui::LookupCombo* cbPerfis;
    ui::DbGrid* dbgPermissoes;
    TBitBtnZk* btnAlterar;
    TBitBtnZk* btnFechar;
    bool Alterou = false;  // a toggle was saved since the form was shown

    void AtualizaCdsPermissoes();
    void cbPerfisExit();
    void btnAlterarClick();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;
};
