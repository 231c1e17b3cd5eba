#include "registers/AniversariantesMes.h"

#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/controls/BitBtnZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "registers/Clientes.h"

TfAniversariantesMes::TfAniversariantesMes(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fAniversariantesMes"));
    setWindowTitle(QStringLiteral("Aniversariantes do Mês"));
    dbgAniversariantesMes = new ui::DbGrid(this);
    dbgAniversariantesMes->setObjectName(QStringLiteral("dbgAniversariantesMes"));
    dbgAniversariantesMes->setDataSet(
        DmClientes().CdsAniversariantesMes,
        {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("APELIDO"),
         QStringLiteral("TELEFONE1"), QStringLiteral("DIA_NASCIMENTO"), QStringLiteral("EMAIL")});
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(dbgAniversariantesMes, 1);
    lay->addLayout(botoes);
    resize(860, 460);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfAniversariantesMes::formShow() {
    db::DataSet* ds = DmClientes().CdsAniversariantesMes;
    ds->close();
    ds->setParam(QStringLiteral("mes"), QDate::currentDate().month());
    ds->open();
    dbgAniversariantesMes->sortByColumn(4, false);
    ds->first();
    btnFechar->setFocus();
}

void TfAniversariantesMes::hideEvent(QHideEvent* e) {
    ui::FormBase::hideEvent(e);
    DmClientes().CdsAniversariantesMes->close();
}
