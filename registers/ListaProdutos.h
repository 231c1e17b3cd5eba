#pragma once
#include <QString>

#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TRadioButtonZk;
class QHBoxLayout;
namespace db {
class DataSet;
}
namespace ui {
class DbGrid;
}

// What the product list and the F12 lookup share: the four filters, the filter edit, the grid
// over a product dataset, which price columns show, and the empty-list messages.
class TfListaProdutos : public ui::FormBase {
    Q_OBJECT
public:
    bool Todos = true;  // the list was last filled with every product

    void Filtrar(bool todos);
    void btnFiltrarClick();
    void btnMostrarTodosClick();
    // The index of the first grid column showing the field (any case); -1 when none.
    int RetornaIndiceColuna(const QString& campo) const;

    TRadioButtonZk* rbCodigo;
    TRadioButtonZk* rbDescricao;
    TRadioButtonZk* rbCodigoBarras;
    TRadioButtonZk* rbReferencia;
    TEditZk* edFiltro;
    TBitBtnZk* btnFiltrar;
    TBitBtnZk* btnMostrarTodos;
    ui::DbGrid* dbgProdutos;
    TBitBtnZk* btnFechar;

protected:
    TfListaProdutos(db::DataSet* ds, QWidget* parent);
    // Whether the fill keeps to active products.
    virtual bool somenteAtivos() const = 0;
    // The price, cost and stock columns shown: the price mode shows the percentage that drives
    // the price; the search settings, where they apply, hide what the firm keeps from the
    // counter.
    void mostraColunas(bool configuracoesBusca);
    // The radio button the search settings choose; the others stay as they are.
    void aplicaFiltroPadrao();
    // After the first fill of a showing: by description, first row current.
    void ordenaInicial();

    QHBoxLayout* botoes;  // the row of buttons, Fechar last
    db::DataSet* ds_;
};

// The stored price mode: "M" (margin drives the price) or "P" (markup over cost).
QString LeMargemPorcentagem();
