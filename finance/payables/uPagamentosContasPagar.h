#pragma once
#include "finance/uHistoricoParcela.h"

// "Pagamentos de Conta a Pagar": the payments of one instalment, read only.
class TfPagamentosContasPagar : public finance::TfHistoricoParcela {
    Q_OBJECT
public:
    explicit TfPagamentosContasPagar(QWidget* parent = nullptr);

    db::DataSet* const CdsPagamentosContasPagar;
    ui::DbGrid* const dbgPagamentosContasPagar;
};

// "Exclusão de Pagamentos": deletes single payments of one instalment, each with the money row
// it produced.
class TfExclusaoPagamentosContasPagar : public finance::TfExclusaoHistorico {
    Q_OBJECT
public:
    explicit TfExclusaoPagamentosContasPagar(QWidget* parent = nullptr);

    // Set by the list before showing it: the instalment (IdParcela), and what its log line
    // names.
    qint64& IdContaPagar = IdParcela;
    QString Lancamento, CodigoFornecedor, RazaoFornecedor;

    db::DataSet* const CdsPagamentosContasPagar;
    ui::DbGrid* const dbgPagamentosContasPagar;

protected:
    QString exclui(qint64 id, db::Connection& c) override;
};
