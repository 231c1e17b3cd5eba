#pragma once
#include "platform/ui/FormBase.h"

class TBitBtnZk;
namespace ui {
class DbGrid;
}

// The active customers whose birthday falls in the current month, earliest day first. Shown
// among the start-up reminders when the start-up settings ask for it.
class TfAniversariantesMes : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfAniversariantesMes(QWidget* parent = nullptr);

    ui::DbGrid* dbgAniversariantesMes;
    TBitBtnZk* btnFechar;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* e) override;
};
