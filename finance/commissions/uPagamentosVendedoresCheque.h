#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "finance/commissions/DataModulePagamentosVendedores.h"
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

// "Dados do Cheque Emitido": the issued cheque of a payment to a seller. The caller sets the
// public fields and shows it before its transaction starts; "Gravar" checks what was typed and
// leaves it in Cheque, writing nothing, so no lock is held while the user types. Closed without
// saving, Cheque stays empty and the caller pays nothing. The caller then writes the payment
// and the cheque (TdmPagamentosVendedores::GravaCheque) in one short transaction.
class TfPagamentosVendedoresCheque : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfPagamentosVendedoresCheque(QWidget* parent = nullptr);

    // Modulo (FormBase): "PAGVE" or "COMIS"; a commission's document cannot be changed here.
    QDate Data;
    QString Documento;
    db::Currency Valor;
    QString Observacoes;
    std::optional<ChequePagamento> Cheque;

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
