#include "purchasing/uEstoqueMinimo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/controls/BitBtnZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "registers/DataModuleProdutos.h"

TfEstoqueMinimo::TfEstoqueMinimo(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fEstoqueMinimo"));
    setWindowTitle(
        QStringLiteral("Produtos com quantidade em estoque menor ou igual ao estoque mínimo"));
    dbgEstoqueMinimo = new ui::DbGrid(this);
    dbgEstoqueMinimo->setObjectName(QStringLiteral("dbgEstoqueMinimo"));
    dbgEstoqueMinimo->setDataSet(
        DmProdutos().CdsEstoqueMinimo,
        {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("UNIDADE"),
         QStringLiteral("QUANTIDADE"), QStringLiteral("ESTOQUE_MINIMO"),
         QStringLiteral("ESTOQUE_MAXIMO"), QStringLiteral("QUANTIDADE_COMPRAR")});
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(dbgEstoqueMinimo, 1);
    lay->addLayout(botoes);
    resize(900, 460);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfEstoqueMinimo::formShow() {
    db::DataSet* ds = DmProdutos().CdsEstoqueMinimo;
    ds->close();
    ds->open();
    dbgEstoqueMinimo->sortByColumn(1, false);
    ds->first();
    btnFechar->setFocus();
}

void TfEstoqueMinimo::hideEvent(QHideEvent* e) {
    ui::FormBase::hideEvent(e);
    DmProdutos().CdsEstoqueMinimo->close();
}
