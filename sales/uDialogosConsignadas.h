#pragma once
#include "platform/ui/FormBase.h"

class QLabel;
class QTimer;
class TEditZk;
class TBitBtnZk;
class TfDadosVendasConsignadas;

// The selected line of a consignment given a new quantity: smaller, the difference comes back
// into stock; larger, more goods leave it (checked against the stock unless selling without
// stock is allowed).
class TfAlteraQuantidadeItemVendaConsignada : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfAlteraQuantidadeItemVendaConsignada(QWidget* parent = nullptr);

    TfDadosVendasConsignadas* consignada = nullptr;

    void btnGravarClick();

    TEditZk *edCodPro, *edDescPro, *edUnid, *edQuantAtual, *edQuantNova;
    TBitBtnZk *btnGravar, *btnFechar;

protected:
    void formShow() override;
};

// Goods back one unit per scanned barcode; the dialog stays open for the next scan.
class TfExcluirItemVendaConsignadaCodBarras : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfExcluirItemVendaConsignadaCodBarras(QWidget* parent = nullptr);

    TfDadosVendasConsignadas* consignada = nullptr;
    qint64 IdVendaConsignada = 0;

    void edCodigoBarrasExit();

    TEditZk* edCodigoBarras;
    QLabel *lbStatus, *stFoco;
    QTimer* Timer1;
    TBitBtnZk* btnFechar;

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// The consignment entry form's hooks: the two dialogs above, the kits and the conversion.
void AbreAlteraQuantidadeConsignada(TfDadosVendasConsignadas& f);
void AbreDevolucaoCodBarras(TfDadosVendasConsignadas& f);
void AbreKitsVendaConsignada(TfDadosVendasConsignadas& f);
void TransformaEmVenda(TfDadosVendasConsignadas& f);
