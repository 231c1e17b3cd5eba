#pragma once
#include "finance/uHistoricoParcela.h"

// The receipts of one receivable instalment: how they are listed, said and deleted.
const finance::Pagamentos& RecebimentosContasReceber();

// The receipts of one instalment, read only: the entry form shows them when there are any.
class TfRecebimentosContasReceber : public finance::TfHistoricoParcela {
public:
    explicit TfRecebimentosContasReceber(QWidget* parent = nullptr)
        : finance::TfHistoricoParcela(RecebimentosContasReceber(), parent) {}
};
