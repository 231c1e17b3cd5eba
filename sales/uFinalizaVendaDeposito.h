#pragma once
#include <QDate>

#include "sales/uFinalizaVenda.h"

namespace db {
class DataSet;
}

// A sale paid by PIX, deposit or transfer: the commission and one credit on the chosen bank
// account (its balance recomputed), with the deposit date.
class TfFinalizaVendaDeposito : public TfFinalizaVenda {
    Q_OBJECT
public:
    explicit TfFinalizaVendaDeposito(QWidget* parent = nullptr);

    // Inside the caller's transaction; throws on every refusal.
    static void FinalizarVendaDeposito(qint64 IdVenda, db::Currency ValorTotal,
                                       const QString& DescRP, db::Currency Desconto,
                                       const QDate& DataDeposito, qint64 IdConta,
                                       db::Connection& c = db::Connection::instance());
    void btnConfirmarClick() override;

    db::DataSet* CdsContas;  // every bank account with its bank, by nickname
    TEditZk* edDataDeposito;
    TComboBoxZk* cbContas;  // APELIDO, keyed by ID_CONTA

protected:
    void formShow() override;
};

TfFinalizaVendaDeposito& FinalizaVendaDeposito();
