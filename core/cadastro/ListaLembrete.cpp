/*
 * Shows a caller's data set in a grid with one button: formShow() reads it afresh, hideEvent()
 * closes it, and since `d_` holds only a pointer to it, it must outlive the dialog.
 */
#include "core/cadastro/ListaLembrete.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/controls/BitBtnZk.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Teclas.h"

namespace cadastro {

TfListaLembrete::TfListaLembrete(const Declaracao& d, QWidget* parent)
    : ui::FormBase(parent),
      grade(new ui::DbGrid(this)),
      btnFechar(new TBitBtnZk(QStringLiteral("Fechar"), this)),
      d_(d) {
    setObjectName(QLatin1String(d.objeto));
    setWindowTitle(d.titulo);
    grade->setDataSet(d.dados, d.colunas);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ui::teclaEsc(*btnFechar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grade, 1);
    lay->addLayout(botoes);
    resize(d.largura, 460);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfListaLembrete::formShow() {
    db::DataSet* ds = d_.dados;
    // Closed first, as it may still be open, so that `antesDeAbrir` sets its parameters before the
    // rows are read.
    ds->close();
    if (d_.antesDeAbrir) d_.antesDeAbrir(*ds);
    ds->open();
    grade->sortByColumn(d_.colunaOrdem, false);
    ds->first();
    btnFechar->setFocus();
}

// Tied to hiding and not to `btnFechar`, so leaving the dialog by another way closes the data set
// too.
void TfListaLembrete::hideEvent(QHideEvent* e) {
    ui::FormBase::hideEvent(e);
    d_.dados->close();
}

}  // namespace cadastro
