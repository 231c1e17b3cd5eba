#pragma once
#include <QDate>
#include <QList>
#include <vector>

#include "documents/Pagamentos.h"
#include "platform/db/Currency.h"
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
namespace ui {
class DbGrid;
}

// One instalment of the plan being made: due date, amount, document, type and remarks, written
// back into the current row of the finishing or invoicing window's list. No amount rule here:
// the list is checked as a whole when the document is confirmed.
class TfManutParcela : public ui::FormBase {
    Q_OBJECT
public:
    explicit TfManutParcela(QWidget* parent = nullptr);

    // Shows the editor modally on the list's current row, under the document's caption.
    void abre(db::DataSet& parcelas, const QString& titulo);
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

TfManutParcela& ManutParcela();

// The instalment list of a finishing or invoicing form, in memory: DATA_VENCIMENTO, VALOR,
// DOCUMENTO, OBSERVACOES, DESCRICAO_TIPO_DOCUMENTO and the hidden ID_TIPO_DOCUMENTO.
namespace parcelas {

db::DataSet* NovaLista(QObject* dono);
// Emptied row by row: the grid keeps its columns' widths.
void Esvazia(db::DataSet& lista);
// Its grid: striped rows, titles that do not sort.
ui::DbGrid* NovaGrade(QWidget* dono, db::DataSet* lista);
// The list emptied and filled with the plan: one row per value, its due date (none past the
// dates given), the document and the type (none for a key of 0 or less).
void Preenche(db::DataSet& lista, const QList<QDate>& datas,
              const std::vector<db::Currency>& valores, const QString& documento, qint64 idTipo,
              const QString& descricaoTipo);
// The rows as the writers take them, each value to the cent.
std::vector<pagamento::PrazoPedido::Parcela> Le(const db::DataSet& lista);

}  // namespace parcelas
