#pragma once
#include "finance/payables/PagamentoContasPagar.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TComboBoxZk;
class TLabelZk;
class TMemoZk;
class TfSelecionaContaBancaria;
class TfQuitarChequeEmitido;
class TfPagamentosContasPagar;
namespace cadastro {
class ComboCadastro;
}

namespace pagar {
// How a supplier typed in for a payable is refused, here and in the new instalments.
struct RecusaFornecedor {
    QString inativo, bloqueado, naoCadastrado;
};
const RecusaFornecedor& RecusasFornecedor();
}  // namespace pagar

// One payable instalment: entered ("Novo", possibly paid at once), changed ("Alterar"), shown
// ("Consultar") or paid wholly or in part ("Quitar") in cash, by bank debit or by an issued
// cheque. The account and the cheque are asked before the save's short transaction.
class TfDadosContasPagar : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfDadosContasPagar(QWidget* parent = nullptr);

    qint64 IDContaPagar = 0;

    TEditZk *edLancamento, *edDataEmissao, *edDataVencimento, *edDataUltimoPagamento;
    TBitBtnZk* btnVerPagamento;
    cadastro::ComboCadastro *cbTiposDocumentos, *cbGruposContasPagar, *cbSubgruposContasPagar;
    TEditZk *edDocumento, *edCodFor, *edRazao;
    TBitBtnZk *btnBFor, *btnNFor;
    TEditZk *edParcela, *edHistorico, *edValor, *edValorPago, *edDesconto, *edAcrescimo,
        *edValorAPagar;
    TLabelZk* lbFormaPagamento;
    TComboBoxZk* cbFormaPagamento;
    TMemoZk* edObservacoes;
    TLabelZk* lbSituacao;
    TBitBtnZk *btnGravar, *btnFechar;
    TfSelecionaContaBancaria* const seletorConta;
    TfQuitarChequeEmitido* const dadosCheque;
    TfPagamentosContasPagar* const pagamentos;

    // A proposal outside a transaction; the save checks it again under the numbering lock.
    static qint64 ProximoLancamento();
    static bool LancamentoExiste(qint64 lancamento, qint64 idContaPagar);

    void btnGravarClick();
    void LimpaCampos();

protected:
    void formShow() override;

private:
    void criaCampos();
    void liga();
    pagar::Operacao operacao() const;
    db::Currency pagoAgora() const;
    bool confereAntes();
    bool pedePagamento(pagar::Pagamento& p);
    pagar::Lancamento digitado() const;
    void preencheDaLista();
    void recalcula();
    void edValorPagoExit();
    void edValorAPagarExit();
    void edLancamentoExit();
    void edCodForExit();
    bool ChecaLancamento();
    cadastro::Registro lido_;  // the instalment as shown, for a change or payment
};
