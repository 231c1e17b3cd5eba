#include "registers/uConsultaProdutos.h"

#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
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
    Filtrar(true);
    mostraColunas(true);
    aplicaFiltroPadrao();
    ordenaInicial();
}
