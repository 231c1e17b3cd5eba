#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "finance/payables/PagamentoContasPagar.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TEditZk;
class TMemoZk;
class ContasBancarias;

// "Dados do Cheque Emitido": the cheque that pays one payable or several at once. The caller
// sets the public fields and shows it before its transaction starts; "Gravar" checks what was
// typed and leaves it in Cheque, writing nothing, so no lock is held while the user types.
// Closed without saving, Cheque stays empty and the caller pays nothing.
class TfQuitarChequeEmitido : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfQuitarChequeEmitido(QWidget* parent = nullptr);

    QDate Data;
    QString CodigoFornecedor, RazaoFornecedor, Documento;
    db::Currency Valor;
    std::optional<pagar::Cheque> Cheque;

    TEditZk *edData, *edCodFor, *edRazao, *edNumero, *edDocumento, *edBomPara, *edValor;
    ContasBancarias* const contas;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnGravar, *btnFechar;

    void btnGravarClick();

protected:
    void formShow() override;
};
