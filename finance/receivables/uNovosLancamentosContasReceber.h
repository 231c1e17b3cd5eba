#pragma once
#include <vector>

#include "finance/Parcelamento.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TComboBoxZk;
class TLabelZk;
class QTableWidget;
namespace cadastro {
class ComboCadastro;
}

// Changes one generated instalment (due date, document, value, discount, addition). Shared by
// every new-instalments form; the caption names the side.
class TfAlteraParcelaNovosLancamentosContasReceber : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfAlteraParcelaNovosLancamentosContasReceber(QWidget* parent = nullptr);
    // Shows it on the instalment; true when confirmed (the instalment then holds the change).
    bool altera(parcelamento::Parcela& p);

    TEditZk *edDataVencimento, *edDocumento, *edValor, *edDesconto, *edAcrescimo;
    TLabelZk* lbValorAReceber;
    TBitBtnZk *btnConfirmar, *btnFechar;

private:
    parcelamento::Parcela lida() const;
    void recalcula();
    parcelamento::Parcela* parcela_ = nullptr;
    bool confirmado_ = false;
};

// One customer's new receivable of several instalments: generated from a total, edited one by
// one, saved together.
class TfNovosLancamentosContasReceber : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfNovosLancamentosContasReceber(QWidget* parent = nullptr);

    TEditZk *edDataEmissao, *edCodCli, *edNomeCli, *edHistorico, *edValorTotal, *edDocumento;
    TComboBoxZk* cbNroTodo;
    TLabelZk* lbNroTodo;
    TEditZk *edNroTodo, *edCarencia, *edParcelas, *edMulta, *edJuros;
    cadastro::ComboCadastro *cbTiposDocumentos, *cbGruposContasReceber, *cbSubGruposContasReceber;
    TBitBtnZk *btnBCli, *btnNCli, *btnGerarParcelas, *btnAlterarParcela, *btnGravar, *btnFechar;
    QTableWidget* DBGParcelas;
    TfAlteraParcelaNovosLancamentosContasReceber* alteraParcela;

    std::vector<parcelamento::Parcela> parcelas;

    void btnGerarParcelasClick();
    void btnAlterarParcelaClick();
    void btnGravarClick();
    void LimpaCampos();

protected:
    void formShow() override;

private:
    void mostraParcelas();
    void edCodCliExit();
    void cbNroTodoChange();
    void edNroTodoExit();
};
