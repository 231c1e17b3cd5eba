#pragma once
#include <QString>

#include "service_orders/DialogoLinha.h"

class TfDadosOrcamentosOS;

// A service line of the quote open in the entry form: "Incluir" adds lines (merged with an equal
// one, the dialog staying open for the next); "Alterar" rewrites the selected line (service,
// quantity, price) under its key without merging, then closes. Only active services are taken.
class TfServicosOrcamentoOS : public TfDialogoLinhaOrdem {
    Q_OBJECT
public:
    explicit TfServicosOrcamentoOS(TfDadosOrcamentosOS& orcamento, QWidget* parent = nullptr);

    void edCodSerExit();
    void btnIncluirServicoClick();
    void LimpaCampos();

    TEditZk *edCodSer, *edDescSer, *edUnidade;
    TBitBtnZk *&btnBSer = btnBusca, *&btnNSer = btnNovo, *&btnIncluirServico = btnIncluir;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString quantidadeUm() const;
    TfDadosOrcamentosOS& orc_;
};
