/*
 * Asks for a start and an end date and runs one report over them. The caller sets Modulo first,
 * formShow puts today's date in both edits, and a click on Confirmar reads Modulo and the edits
 * anew before handing them to relatorio::Executa.
 */
#include "reports/sales_stock/uDatas.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "core/controls/FormatoZk.h"
#include "platform/ui/KeyboardFlow.h"
#include "platform/ui/Teclas.h"
#include "reports/road/Chaves.h"

namespace {

// Both dates are mandatory and built here, so a change to the entry rules reaches the two fields
// alike.
TEditZk* editData(QWidget* pai, const char* nome) {
    auto* e = new TEditZk(pai);
    e->setObjectName(QLatin1String(nome));
    e->setData(true);
    e->setDataRequerida(true);
    e->setMaxLength(10);
    return e;
}

}  // namespace

TfDatas::TfDatas(QWidget* parent) : ui::FormBase(parent) {
    setObjectName(QStringLiteral("fDatas"));
    ui::enterMovesOn(*this);
    setWindowTitle(
        QStringLiteral("Escolha uma data inicial, uma data final e clique em confirmar"));
    edDataInicial = editData(this, "edDataInicial");
    edDataFinal = editData(this, "edDataFinal");
    btnConfirmar = new TBitBtnZk(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnFechar = new TBitBtnZk(QStringLiteral("Fechar"), this);
    ui::teclaEsc(*btnFechar);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto* datas = new QGridLayout;
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 1);
    datas->addWidget(edDataInicial, 1, 0);
    datas->addWidget(edDataFinal, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(datas);
    layout->addLayout(botoes);
    // setTabOrder places its second widget right after its first, so the pairs must run as a
    // chain, each starting where the last one ended.
    setTabOrder(edDataInicial, edDataFinal);
    setTabOrder(edDataFinal, btnConfirmar);
    setTabOrder(btnConfirmar, btnFechar);

    connect(btnConfirmar, &QAbstractButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, &QDialog::close);
}

// Both edits get the same day, so an untouched dialog covers just that day: shown on 5 March, it
// runs from 5 March to 5 March. Dates typed earlier are overwritten whenever this runs.
void TfDatas::formShow() {
    const QString hoje = QDate::currentDate().toString(zk::FormatoData);
    edDataInicial->setText(hoje);
    edDataFinal->setText(hoje);
    edDataInicial->setFocus();
}

relatorio::Parametros TfDatas::parametros() const {
    relatorio::Parametros p;
    p.dataInicial = edDataInicial->text();
    p.dataFinal = edDataFinal->text();
    return p;
}

// Modulo is inherited and read at the click, so a key written after the dialog was built still
// counts.
void TfDatas::btnConfirmarClick() {
    relatorio::Executa(relatorio::Dialogo::Datas, Modulo, parametros());
}
