#pragma once
#include <QString>

#include "service_orders/DialogoLinha.h"

class TfDadosOrcamentosOS;

// A service line of the quote open in the entry form: "Incluir" adds lines (merged with an equal
// one, the dialog staying open for the next); "Alterar" rewrites the selected line (service,
// quantity, price) under its key without merging, then closes. Only active services are taken.
class TfServicosOrcamentoOS : public TfDialogoServicoOrdem {
    Q_OBJECT
public:
    explicit TfServicosOrcamentoOS(TfDadosOrcamentosOS& orcamento, QWidget* parent = nullptr);

    void btnIncluirServicoClick();

    TBitBtnZk*& btnIncluirServico = btnIncluir;

protected:
    void formShow() override;

private:
    TfDadosOrcamentosOS& orc_;
};
