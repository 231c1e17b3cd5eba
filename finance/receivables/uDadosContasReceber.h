#pragma once
#include <functional>

#include "finance/receivables/Recebimento.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TMemoZk;
class TBitBtnZk;
class TComboBoxZk;
class TLabelZk;
class PedidoPagamento;
namespace cadastro {
class ComboCadastro;
}

// "Contas a Receber": one instalment entered by hand ("Novo", possibly received at once),
// changed ("Alterar"), looked at ("Consultar") or received ("Quitar"). The receivables list
// sets Operacao and IDContaReceber (its dataset on that row) and shows it. The receipt's
// dialogs (account, cheque, card) come before the save's transaction, which reads the
// instalment again; the customer receipt is offered after the commit.
class TfDadosContasReceber : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosContasReceber(QWidget* parent = nullptr);

    qint64 IDContaReceber = 0;

    TEditZk *edLancamento, *edDataEmissao, *edDataVencimento, *edDataUltimoRecebimento,
        *edDocumento, *edCodCli, *edNomeCli, *edParcela, *edHistorico, *edCodVen, *edNomeVen,
        *edComissao, *edValor, *edValorJaRecebido, *edDesconto, *edAcrescimo, *edMulta, *edJuros,
        *edValorAReceber, *edValorRecebido;
    cadastro::ComboCadastro *cbTiposDocumentos, *cbGruposContasReceber, *cbSubGruposContasReceber;
    TComboBoxZk* cbFormaPagamento;
    TLabelZk *lbFormaPagamento, *lbSituacao;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnBCli, *btnNCli, *btnBVen, *btnNTipoDocumento, *btnNGrupoContasReceber,
        *btnNSubgrupoContasReceber, *btnVerRecebimento, *btnGravar, *btnFechar;
    PedidoPagamento* const pagamento;  // the account, cheque and card dialogs

    // The list behind it: after a save (its totals) and after a failed one (its rows again).
    std::function<void()> aoGravar, aoFalhar;

    void btnGravarClick();
    void CalculaValorTotalAReceberFormatado();
    recebimento::Lancamento digitado() const;

protected:
    void formShow() override;

private:
    void criaCampos();
    void ligaCampos();
    void ligaBotoes();
    recebimento::Operacao operacao() const;
    void LimpaCampos();
    void CamposEmReadOnly(bool sim);
    void mostraDaLista();
    bool ChecaLancamento();
    bool confereAntes();
    void ofereceRecibo(const recebimento::Lancamento& l);
    // Whether the instalment is still open; one that cannot be read now counts as open.
    bool aindaAberta() const;
    // The form and its instalment, for the log line of a refusal or failure.
    QString onde() const;

    recebimento::Guardado guardado_;
    cadastro::Registro lido_;  // the instalment as shown, for a change or receipt
};
