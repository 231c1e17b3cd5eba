#pragma once
#include <vector>

#include "documents/BlocoCheques.h"
#include "sales/uFinalizaVenda.h"

class TMemoZk;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// A sale paid with one or more cheques, optionally with a down payment in cash: the list of
// cheques typed at the counter, with the value proposed for the next one; confirming records
// the down payment in the cash book, every cheque as a received cheque tagged with the sale,
// the seller's commission spread over them, and the finished sale.
class TfFinalizaVendaCheque : public TfFinalizaVenda {
    Q_OBJECT
public:
    explicit TfFinalizaVendaCheque(QWidget* parent = nullptr);

    // The stored cheques of a finished sale into `lista`.
    static void RetornaCdsCheques(qint64 IdVenda, db::DataSet& lista);

    bool CalculaValorTotal();
    void CalculaTotalCheques();
    void ReadOnlyCampos(bool ReadOnly);
    void btnIncluirChequeClick();
    void btnExcluirChequeClick();
    void btnNBancoClick();
    void btnConfirmarClick() override;

    // The cheques typed for this sale (DATA, BOM_PARA, VALOR, ID_BANCO, NOME_BANCO, AGENCIA, CC,
    // NUMERO, TITULAR, OBSERVACOES; aggregate TOTAL) and the banks to choose from.
    db::DataSet* CdsCheques;
    db::DataSet* CdsBancos;

    TEditZk *edEntrada, *edNroCheques;
    TEditZk *edData, *edBomPara, *edValorCheque;
    TComboBoxZk* cbBancos;  // NOME, keyed by ID_BANCO
    TBitBtnZk* btnNBanco;
    TEditZk *edAgencia, *edCC, *edNumero, *edTitular;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnIncluirCheque, *btnExcluirCheque;
    ui::DbGrid* dbgCheques;
    TLabelZk *lbTotalChequesLancados, *lbValorRestante;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    BlocoCheques* cheques_;
    db::Currency entrada() const;
    db::Currency liquido() const;
};

TfFinalizaVendaCheque& FinalizaVendaCheque();
