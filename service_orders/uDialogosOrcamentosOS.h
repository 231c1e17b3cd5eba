#pragma once
#include <QString>

#include "documents/CondicoesPagamento.h"
#include "documents/Descontos.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TLabelZk;
class TComboBoxZk;
class TfDadosOrcamentosOS;

// The quote's two discounts, on the products and on the services, each in R$ or as a percentage
// of its side and held under its side's maximum when the settings limit it.
class TfDescontosOrcamentosOS : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDescontosOrcamentosOS(TfDadosOrcamentosOS& orcamento);

    qint64 IdOrcamentoOS = 0;

    void CalculaTotal();
    bool ChecaDescontoMaximoProdutos();
    bool ChecaDescontoMaximoServicos();
    void btnConfirmarClick();

    TComboBoxZk *cbDescRPP, *cbDescRPS;
    TLabelZk *lbDescontoP, *lbDescontoS;
    TEditZk *edTotal, *edTotalProdutos, *edDescontoP, *edTotalProdutosComDesconto, *edTotalServicos,
        *edDescontoS, *edTotalServicosComDesconto, *edTotalComDescontos;
    TBitBtnZk *btnConfirmar, *btnFechar;

protected:
    void formShow() override;

private:
    struct Lado;
    Lado lado(bool servicos) const;
    void mostraDesconto(const Lado& l, const QString& numero);
    descontos::Desconto desconto(const Lado& l) const;
    bool checaFaixa(const Lado& l);
    bool checaMaximo(const Lado& l);
    TfDadosOrcamentosOS& orcamento_;
};

// The quote's payment terms, the documents' dialog in the quote's words.
using TfCondicoesPagamentoOrcOS = TfCondicoesPagamento;

// The entry form's buttons: a product or service line in the mode ("Incluir", "Alterar"), a kit,
// the discounts (the quote written first), the payment terms.
void AbreProdutosOrcamentoOS(TfDadosOrcamentosOS& f, const QString& operacao);
void AbreServicosOrcamentoOS(TfDadosOrcamentosOS& f, const QString& operacao);
void AbreKitsOrcamentoOS(TfDadosOrcamentosOS& f);
void AbreDescontosOrcamentoOS(TfDadosOrcamentosOS& f);
void AbreCondicoesPagamentoOrcOS(TfDadosOrcamentosOS& f);
