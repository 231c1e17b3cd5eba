#pragma once
#include <QObject>

namespace db {
class DataSet;
}

// The datasets of the sale receipt and the payment booklet. Nothing here writes: what the
// receipts change in memory (accents, codes) is dropped when the datasets close.
class TdmRelatoriosVendas : public QObject {
    Q_OBJECT
public:
    explicit TdmRelatoriosVendas(QObject* parent = nullptr);
    ~TdmRelatoriosVendas() override;

    db::DataSet* CdsDadosVenda;           // the sale with its customer, seller, card and account
    db::DataSet* CdsItensVenda;           // its items in the order entered; aggregate TOTAL
    db::DataSet* CdsChequesVenda;         // cheques received for it
    db::DataSet* CdsContasReceberVenda;   // its instalments
    db::DataSet* CdsConfiguracoesVendas;  // the fixed note and whether it prints
    db::DataSet* CdsCarne;                // the booklet's instalments with the customer
};

extern TdmRelatoriosVendas* dmRelatoriosVendas;
// The module, created on first use when start-up has not made it.
TdmRelatoriosVendas& DmRelatoriosVendas();
