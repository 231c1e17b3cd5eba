#pragma once
#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TEditZk;

// The firm's name and city, typed in upper case.
class TfDadosEmpresa : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosEmpresa(QWidget* parent = nullptr);

    TEditZk *edNome, *edCidade;
    TBitBtnZk *btnGravar, *btnFechar;

protected:
    void formShow() override;

private:
    void btnGravarClick();
};
