#pragma once
#include "platform/ui/FormBase.h"

class TEditZk;
class TMemoZk;
class TBitBtnZk;
namespace cadastro {
class ComboCadastro;
}
namespace db {
class DataSet;
}

// One instalment of the plan being made: due date, amount, document, type and remarks, written
// back into the current row of the finishing window's list. No amount rule here: the list is
// checked as a whole when the sale is confirmed.
class TfManutParcelaVendaPrazo : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfManutParcelaVendaPrazo(QWidget* parent = nullptr);

    // Shows the editor modally on the list's current row.
    void abre(db::DataSet& parcelas);
    db::DataSet* CdsParcelas = nullptr;

    void AbreCdsTiposDocumentos();
    void btnNTipoDocumentoClick();
    void btnGravarClick();

    TEditZk* edDataVencimento;
    TEditZk* edValor;
    TEditZk* edDocumento;
    cadastro::ComboCadastro* cbTiposDocumentos;
    TBitBtnZk* btnNTipoDocumento;
    TMemoZk* edObservacoes;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;

protected:
    void formShow() override;
};

TfManutParcelaVendaPrazo& ManutParcelaVendaPrazo();
