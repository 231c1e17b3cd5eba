#pragma once
#include "platform/ui/FormBase.h"

class TBitBtnZk;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// The receipts of one instalment, read only: the entry form shows them when there are any.
class TfRecebimentosContasReceber : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfRecebimentosContasReceber(QWidget* parent = nullptr);

    // Reads the instalment's receipts and shows them modally; false (nothing shown) when it has
    // none.
    bool Mostra(qint64 idContaReceber);

    db::DataSet* const CdsRecebimentosContasReceber;
    ui::DbGrid* const dbgRecebimentosContasReceber;
    TBitBtnZk* btnFechar;
};

// Deletes single receipts of one instalment, each with the money row it produced.
class TfExclusaoRecebimentosContasReceber : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfExclusaoRecebimentosContasReceber(QWidget* parent = nullptr);

    // Set by the list before showing it: the instalment, and what its log line names.
    qint64 IdContaReceber = 0;
    QString Lancamento, CodigoCliente, NomeCliente;

    db::DataSet* const CdsRecebimentosContasReceber;
    ui::DbGrid* const dbgRecebimentosContasReceber;
    TBitBtnZk* btnExcluir;
    TBitBtnZk* btnFechar;

    // Reads the receipts again, keeping the sort, on the first row.
    void AtualizaGrid();
    void btnExcluirClick();

protected:
    void formShow() override;
};
