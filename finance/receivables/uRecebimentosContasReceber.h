#pragma once
#include "finance/uHistoricoParcela.h"

// The receipts of one instalment, read only: the entry form shows them when there are any.
class TfRecebimentosContasReceber : public finance::TfHistoricoParcela {
    Q_OBJECT
public:
    explicit TfRecebimentosContasReceber(QWidget* parent = nullptr);

    db::DataSet* const CdsRecebimentosContasReceber;
    ui::DbGrid* const dbgRecebimentosContasReceber;
};

// Deletes single receipts of one instalment, each with the money row it produced.
class TfExclusaoRecebimentosContasReceber : public finance::TfExclusaoHistorico {
    Q_OBJECT
public:
    explicit TfExclusaoRecebimentosContasReceber(QWidget* parent = nullptr);

    // Set by the list before showing it: the instalment (IdParcela), and what its log line
    // names.
    qint64& IdContaReceber = IdParcela;
    QString Lancamento, CodigoCliente, NomeCliente;

    db::DataSet* const CdsRecebimentosContasReceber;
    ui::DbGrid* const dbgRecebimentosContasReceber;

protected:
    QString exclui(qint64 id, db::Connection& c) override;
};
