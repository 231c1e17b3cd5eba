#include "registers/uConsultaProdutos.h"

#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "registers/DataModuleProdutos.h"

TfConsultaProdutos::TfConsultaProdutos(QWidget* parent)
    : TfListaProdutos(DmProdutos().CdsConsultaProdutos, parent) {
    setObjectName(QStringLiteral("fConsultaProdutos"));
    setWindowTitle(QStringLiteral("Consulta de Produtos"));
}

void TfConsultaProdutos::formShow() {
    rbDescricao->setChecked(true);
    edFiltro->clear();
    edFiltro->setFocus();
    Todos = true;
    // The first packet comes by description at once: a fill in another order first would have
    // the database sort every active product.
    ds_->close();
    dbgProdutos->setSortColumn(dbgProdutos->columnOf(QStringLiteral("DESCRICAO")), false);
    Filtrar(true);
    mostraColunas(true);
    aplicaFiltroPadrao();
    ordenaInicial();
}
