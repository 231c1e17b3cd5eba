#pragma once
#include <QDate>
#include <QString>

#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class QLabel;
class TBitBtnZk;
class TEditZk;
class TMemoZk;
namespace db {
class DataSet;
}
namespace ui {
class LookupCombo;
}

// "Dados do Cheque Emitido": the issued cheque of a payment to a seller. The caller, inside its
// open transaction, sets the public fields and shows it; saving writes the cheque in that
// transaction and leaves its key in IDChequeEmitido, closing without saving leaves 0 there and
// the caller cancels the payment.
class TfPagamentosVendedoresCheque : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfPagamentosVendedoresCheque(QWidget* parent = nullptr);

    // Modulo (FormBase): "PAGVE" or "COMIS"; a commission's document cannot be changed here.
    qint64 IdModulo = 0;
    QDate Data;
    QString Documento;
    db::Currency Valor;
    QString Observacoes;
    qint64 IDChequeEmitido = 0;

    TEditZk* edCodigo;
    TEditZk* edNumero;
    TEditZk* edDocumento;
    TEditZk* edValor;
    TEditZk* edData;
    ui::LookupCombo* cbContas;
    TEditZk* edBomPara;
    TMemoZk* edObservacoes;
    QLabel* lbDetalhesConta;
    QLabel* lbDetalhesSaldo;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;
    db::DataSet* CdsContas;

protected:
    void formShow() override;

private:
    void LimpaCampos();
    void DetalhaConta();
    bool CodigoEmUso();
    void edCodigoExit();
    void btnGravarClick();
};
