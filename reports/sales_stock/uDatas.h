#pragma once
#include "platform/ui/FormBase.h"
#include "reports/road/Parametros.h"

class TBitBtnZk;
class TEditZk;

// The period dialog: the menu writes a report key into `Modulo` and shows it; Confirmar runs the
// key's report with the two dates and the dialog stays open for another period.
class TfDatas : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDatas(QWidget* parent = nullptr);

    TEditZk* edDataInicial;
    TEditZk* edDataFinal;
    TBitBtnZk* btnConfirmar;
    TBitBtnZk* btnFechar;

    // What the routines get: the dates as they stand in the edits.
    relatorio::Parametros parametros() const;
    void btnConfirmarClick();

protected:
    void formShow() override;
};
