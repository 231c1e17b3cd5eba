#pragma once
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
class LookupCombo;
}  // namespace ui

// Reads the user-action log by period, user and a piece of its text.
class TfConsultaLogsUsuarios : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfConsultaLogsUsuarios(QWidget* parent = nullptr);

    TEditZk* edDataInicial;
    TEditZk* edDataFinal;
    ui::LookupCombo* cbUsuarios;  // the row of key -1 and no name stands for every user
    TEditZk* edDescricao;
    TBitBtnZk* btnFiltrar;
    ui::DbGrid* dbgLogs;
    TBitBtnZk* btnFechar;
    db::DataSet* CdsUsuarios;

    void Filtrar();

protected:
    void formShow() override;
};
