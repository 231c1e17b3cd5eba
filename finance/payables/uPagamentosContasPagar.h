#pragma once
#include "finance/uHistoricoParcela.h"

// The payments of one payable instalment: how they are listed, said and deleted.
const finance::Pagamentos& PagamentosContasPagar();

// "Pagamentos de Conta a Pagar": the payments of one instalment, read only.
class TfPagamentosContasPagar : public finance::TfHistoricoParcela {
public:
    explicit TfPagamentosContasPagar(QWidget* parent = nullptr)
        : finance::TfHistoricoParcela(PagamentosContasPagar(), parent) {}
};
