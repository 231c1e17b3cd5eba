#pragma once
#include <QString>

#include "platform/ui/FormBase.h"

class TBitBtnZk;
class TComboBoxZk;
class TEditZk;
namespace campocodigo {
struct Tipo;
}
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// The label sheets the form prints on, in the order of its model list.
struct ModeloEtiqueta {
    const char* texto;      // as the list shows it
    const char* relatorio;  // the layout
    int porLinha;           // labels across the sheet
};
const ModeloEtiqueta (&ModelosEtiquetas())[6];

// Barcode labels: a list of products with their copies, printed from a chosen position of a
// partly used label sheet. Writes nothing to the database.
class TfEtiquetasCodigoBarras : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfEtiquetasCodigoBarras(QWidget* parent = nullptr);

    TComboBoxZk* cbModelo;
    TEditZk* edLinha;
    TEditZk* edColuna;
    TEditZk* edCodigo;
    TEditZk* edCodigoBarras;
    TEditZk* edDescricao;
    TEditZk* edUnidade;
    TBitBtnZk* btnBPRO;
    TEditZk* edQuantidade;
    TEditZk* edPrecoVenda;
    TBitBtnZk* btnIncluir;
    ui::DbGrid* dbgEtiquetas;
    TBitBtnZk* btnExcluir;
    TBitBtnZk* btnImprimir;
    TBitBtnZk* btnFechar;

    db::DataSet* CdsEtiquetas;  // one row per inclusion
    db::DataSet* CdsImpressao;  // one row per label position, blank positions first

    void Limpar();
    void edCodigoExit();
    void edCodigoBarrasExit();
    void btnIncluirClick();
    void btnExcluirClick();
    void btnImprimirClick();
    // Fills the print list from the start position and the label list; false (with the
    // message shown) when the start position is not a number above 0.
    bool MontaImpressao();

protected:
    void formShow() override;

private:
    // Fills the data edits from the product of that code or barcode; false when none has.
    bool buscaProduto(const campocodigo::Tipo& tipo, const QString& valor);
};
