#pragma once
#include <optional>

#include "finance/receivables/Recebimento.h"
#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
class TfDadosOrdensServicos;
class TfQuitarCartao;
class TfQuitarChequeRecebido;
class TfSelecionaContaBancaria;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// "Adiantamento de Ordem de Serviços": the advances of the order open in the entry form, a new
// one in cash, by cheque, card or deposit (the details asked by the finance dialogs before the
// transaction), and the deletion of the one selected. Read-only while the order is consulted.
class TfAdiantamentoOrdemServicos : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfAdiantamentoOrdemServicos(TfDadosOrdensServicos& dados);

    // What the dialogs gave for the advance being written: 0 = none.
    qint64 IdCartao = 0, IdConta = 0;
    std::optional<recebimento::Cheque> Cheque;

    db::DataSet* CdsAdiantamentos;
    TEditZk *edData, *edValor;
    TComboBoxZk* cbFormaRecebimento;
    ui::DbGrid* dbgAdiantamentos;
    TBitBtnZk *btnGravar, *btnExcluir, *btnFechar;
    TfQuitarChequeRecebido* const dadosCheque;
    TfQuitarCartao* const dadosCartao;
    TfSelecionaContaBancaria* const seletorConta;

    void btnGravarClick();
    void btnExcluirClick();

protected:
    void formShow() override;

private:
    void recarrega();
    // The dialog and its order, for the log line of a refusal or failure.
    QString onde() const;
    // The dialog of the chosen form; false (the user told) when it gave nothing.
    bool pedeDetalhes(const QString& forma, const QDate& data, db::Currency valor);
    TfDadosOrdensServicos& dados_;
};
