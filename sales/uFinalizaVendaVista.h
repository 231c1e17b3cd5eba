#pragma once
#include "sales/uFinalizaVenda.h"

// A sale paid on the spot: the commission and one cash-book credit of the net amount.
class TfFinalizaVendaVista : public TfFinalizaVenda {
    Q_OBJECT
public:
    explicit TfFinalizaVendaVista(QWidget* parent = nullptr);

    // The whole finishing in one transaction; false (rolled back) on any refusal or failure.
    static bool FinalizarVendaVista(qint64 IdVenda, db::Currency ValorTotal, const QString& DescRP,
                                    db::Currency Desconto,
                                    db::Connection& c = db::Connection::instance());
    void btnConfirmarClick() override;

protected:
    void formShow() override;
};

TfFinalizaVendaVista& FinalizaVendaVista();
