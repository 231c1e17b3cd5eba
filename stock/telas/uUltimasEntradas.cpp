#include "stock/telas/uUltimasEntradas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Mensagens.h"
#include "core/controls/BitBtnZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"
#include "stock/DataModuleMovEstoque.h"

TfUltimasEntradas::TfUltimasEntradas(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fUltimasEntradas"));
    setWindowTitle(QStringLiteral("Últimas Entradas"));
    lbProduto = new QLabel(this);
    lbProduto->setObjectName(QStringLiteral("lbProduto"));
    QFont f = lbProduto->font();
    f.setBold(true);
    lbProduto->setFont(f);
    DBGUltimasEntradas = new ui::DbGrid(this);
    DBGUltimasEntradas->setObjectName(QStringLiteral("DBGUltimasEntradas"));
    DBGUltimasEntradas->setDataSet(
        DmMovEstoque().cdsUltimasEntradas,
        {QStringLiteral("DATA"), QStringLiteral("CODIGO_FORNECEDOR"),
         QStringLiteral("RAZAO_FORNECEDOR"), QStringLiteral("QUANTIDADE"),
         QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR"), QStringLiteral("DOCUMENTO")});
    DBGUltimasEntradas->setColumnWidthFor(QStringLiteral("DATA"), 90);
    btnImprimir = new TBitBtnZk(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lbProduto);
    lay->addWidget(DBGUltimasEntradas, 1);
    lay->addLayout(botoes);
    resize(900, 440);
    connect(btnImprimir, &QPushButton::clicked, this, &TfUltimasEntradas::btnImprimirClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

std::function<void(const TfUltimasEntradas&)>& TfUltimasEntradas::imprime() {
    static std::function<void(const TfUltimasEntradas&)> f;
    return f;
}

void TfUltimasEntradas::formShow() {
    btnImprimir->setDisponivel(bool(imprime()),
                               QStringLiteral("A impressão das últimas entradas ainda não faz "
                                              "parte do sistema."));
    db::DataSet* ds = DmMovEstoque().cdsUltimasEntradas;
    ds->close();
    ds->setParam(QStringLiteral("id_produto"), IdProduto);
    ds->open();
    ds->first();
    if (IdProduto <= 0) {
        ExibeMensagem(QStringLiteral(
            "O produto não foi selecionado, selecione um produto e tente novamente."));
        fecharAoMostrar();
    }
}

void TfUltimasEntradas::hideEvent(QHideEvent* e) {
    ui::FormBase::hideEvent(e);
    DmMovEstoque().cdsUltimasEntradas->close();
}

void TfUltimasEntradas::btnImprimirClick() {
    if (DmMovEstoque().cdsUltimasEntradas->isEmpty()) {
        ExibeMensagem(QStringLiteral("Nenhuma entrada desse produto para imprimir."));
        return;
    }
    if (imprime()) imprime()(*this);
}
