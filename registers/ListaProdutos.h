#pragma once
#include <QString>

#include "core/cadastro/uManutCadastro.h"

class TRadioButtonZk;

// What the product list and the F12 lookup share: the register's list with its four filters
// beside the filter text, under the register's own names.
class TfListaProdutos : public cadastro::TfManutCadastro {
    Q_OBJECT
public:
    // The index of the first grid column showing the field (any case); -1 when none.
    int RetornaIndiceColuna(const QString& campo) const;

    TRadioButtonZk* const rbCodigo;
    TRadioButtonZk* const rbDescricao;
    TRadioButtonZk* const rbCodigoBarras;
    TRadioButtonZk* const rbReferencia;
    ui::DbGrid* const dbgProdutos;

protected:
    TfListaProdutos(const cadastro::Definicao& d, db::DataSet* ds,
                    cadastro::TfDadosCadastro* entrada, QWidget* parent);
};

// The price, cost and stock columns a product list shows: the price mode shows the percentage
// that drives the price; the search settings, where they apply, hide what the firm keeps from
// the counter.
void MostraColunasProdutos(cadastro::TfManutCadastro& lista, bool configuracoesBusca);
// Checks the filter choice the search settings ask for; another setting leaves it as it is.
void FiltroPadraoProdutos(cadastro::TfManutCadastro& lista);

// The stored price mode: "M" (margin drives the price) or "P" (markup over cost).
QString LeMargemPorcentagem();
