#pragma once
#include "finance/ManutContas.h"

// The payable instalments of a period on one of three dates, by status and supplier, or found
// by entry number or document; five totals; the door to every payables action, with the
// cancellation and deletion of one instalment and the deletion of one payment.
const cadastro::Definicao& DefinicaoContasPagar();

class TfManutContasPagar : public finance::TfManutContas,
                           public finance::UmaLista<TfManutContasPagar> {
    Q_OBJECT
public:
    explicit TfManutContasPagar(QWidget* parent = nullptr);

    TBitBtnZk* const btnExcluirPagamento;
};
