#pragma once
#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TComboBoxZk;

// The login switch. Switching login on needs an active administrator and ends the program, so
// the next start asks for a login; switching it off takes effect at once.
class TfConfiguracoesLogin : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfConfiguracoesLogin(QWidget* parent = nullptr);

    TComboBoxZk* cbLogin;
    TBitBtnZk *btnGravar, *btnFechar;

protected:
    void formShow() override;

private:
    void btnGravarClick();
};
