#pragma once
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/invoicing/uFaturaPedidoCompra.h"

class TMemoZk;
namespace ui {
class DbGrid;
}

// "Cheque": an optional down payment in cash and cheques issued on the firm's accounts, listed
// one by one with the value of the next proposed, until they add up to the invoice total.
class TfFaturaPedidoCompraCheque : public TfFaturaPedidoCompra {
    Q_OBJECT
public:
    explicit TfFaturaPedidoCompraCheque(QWidget* parent = nullptr);

    // The shared totals and the down payment's limit, then the cheque proposal.
    bool CalculaValorTotal();
    void CalculaTotalCheques();
    void ReadOnlyCampos(bool valor);
    void btnIncluirChequeClick();
    void btnExcluirChequeClick();
    void btnConfirmarClick() override;
    bool FaturarPedidoCompraCheque();
    // The stored cheques of an invoiced order into the list, by good-for date.
    void AtualizaCdsCheques(qint64 idPedidoCompra);

    // DATA, BOM_PARA, APELIDO, VALOR, NOME_BANCO, AGENCIA, CONTA, NUMERO, OBSERVACOES, ID_CONTA;
    // aggregate TOTAL.
    db::DataSet* CdsCheques;
    ContasBancarias* contas;
    ui::LookupCombo* cbContas;
    TEditZk *edEntrada, *edNroCheques, *edData, *edBomPara, *edValorCheque, *edNumero;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnIncluirCheque, *btnExcluirCheque;
    ui::DbGrid* dbgCheques;
    TLabelZk *lbTotalChequesLancados, *lbValorRestante;

protected:
    void formShow() override;

private:
    db::Currency listado() const;
    void esvazia();
};

TfFaturaPedidoCompraCheque& FaturaPedidoCompraCheque();
