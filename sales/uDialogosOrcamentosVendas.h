#pragma once
#include <QString>

#include "documents/CondicoesPagamento.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TLabelZk;
class TComboBoxZk;
class TfDadosOrcamentosVendas;

// The quote's one discount, in R$ or as a percentage, held under the settings' maximum.
class TfDescontosOrcamentosVendas : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDescontosOrcamentosVendas(TfDadosOrcamentosVendas& orcamento);

    qint64 IdOrcamentoVenda = 0;

    void cbDescRPExit();
    void CalculaTotal();
    bool ChecaDescontoMaximo();
    void btnConfirmarClick();

    TComboBoxZk* cbDescRP;
    TLabelZk* lbDesconto;
    TEditZk *edDesconto, *edValorTotal, *edValorTotalComDesconto;
    TBitBtnZk *btnConfirmar, *btnFechar;

protected:
    void formShow() override;

private:
    void mostraDesconto(const QString& numero);
    TfDadosOrcamentosVendas& orcamento_;
};

// The quote's payment terms, the documents' dialog in the quote's words.
using TfCondicoesPagamentoOrcVenda = TfCondicoesPagamento;

// The entry form's buttons: the discount (the quote written first), the payment terms, a line's
// new quantity and price, a kit.
void AbreDescontosOrcamento(TfDadosOrcamentosVendas& f);
void AbreCondicoesPagamentoOrcamento(TfDadosOrcamentosVendas& f);
void AbreAlteraProdutoOrcamento(TfDadosOrcamentosVendas& f);
void AbreKitsOrcamento(TfDadosOrcamentosVendas& f);
// "Transformar em Venda": the open quote becomes an open sale in one transaction; told after
// the rollback or, on success, the list's row marked after the commit and the form closed.
void TransformaOrcamento(TfDadosOrcamentosVendas& f);
