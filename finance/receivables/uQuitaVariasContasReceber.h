#pragma once
#include <QList>
#include <functional>

#include "finance/receivables/Recebimento.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TComboBoxZk;
class TLabelZk;
class PedidoPagamento;
namespace ui {
class DbGrid;
}

// "Quita Várias Parcelas de Contas a Receber": one payment of a customer against several open
// instalments, chosen in the grid (Ctrl+click) or by the amount paid, which takes the oldest it
// covers. The account, cheque or card is asked before the transaction; the list is read again
// inside the confirmation, the choice kept by instalment; one customer receipt is offered after
// the commit.
class TfQuitaVariasContasReceber : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfQuitaVariasContasReceber(QWidget* parent = nullptr);

    TEditZk *edCodCli, *edNomeCli, *edDocumento, *edValorTotal, *edDescontos, *edAcrescimos,
        *edValorTotalComDescontosAcrescimos, *edValorAReceber, *edDataRecebimento;
    TComboBoxZk* cbFormaPagamento;
    TBitBtnZk *btnBCli, *btnReceber, *btnFechar;
    ui::DbGrid* DBGParcelas;
    PedidoPagamento* const pagamento;  // the account, cheque and card dialogs

    // Run after each receipt (the receivables list reads its rows again).
    std::function<void()> aoReceber;

    void Filtrar();
    void LimpaCampos();
    void btnReceberClick();
    // The rows chosen, by instalment key, and a choice by hand (as Ctrl+click leaves it).
    QList<qint64> selecionadas() const;
    void seleciona(const QList<qint64>& chaves);
    void DBGParcelasCellClick();

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void edCodCliExit();
    void CalculaTotal();
    void selecionaPorValor();
    db::Currency totalCom() const;

    QString auxCodigoCliente_, auxDocumento_;
    db::Currency valorAux_;
    bool parcelaSelecionada_ = false;
};
