#pragma once
#include "platform/ui/FormBase.h"

class TBitBtnZk;
namespace ui {
class DbGrid;
}

// The active products at or below their minimum stock, with the quantity up to their maximum.
// Shown among the start-up reminders when the start-up settings ask for it.
class TfEstoqueMinimo : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfEstoqueMinimo(QWidget* parent = nullptr);

    ui::DbGrid* dbgEstoqueMinimo;
    TBitBtnZk* btnFechar;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;
};
