/*
 * Names the widgets of a product list and decides which price, cost and stock columns it shows.
 * The constructor only gives the base list's radios and grid their own names, while
 * MostraColunasProdutos and FiltroPadraoProdutos take any TfManutCadastro and so reach columns by
 * field name and radios by position. Visibility follows the stored price mode and, on request, the
 * AmbCadastros settings.
 */
#include "registers/ListaProdutos.h"

#include "core/ambiente/Cadastros.h"
#include "core/controls/EditZk.h"
#include "core/controls/RadioButtonZk.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

QString LeMargemPorcentagem() {
    return db::Query(QStringLiteral("SELECT margem_porcentagem FROM configuracoes_produtos"))
        .scalar()
        .toString();
}

// The base must have built at least four radios, in the order code, description, barcode,
// reference; the names are fixed to those positions.
TfListaProdutos::TfListaProdutos(const cadastro::Definicao& d, db::DataSet* ds,
                                 cadastro::TfDadosCadastro* entrada, QWidget* parent)
    : cadastro::TfManutCadastro(d, ds, entrada, parent),
      rbCodigo(radios[0]),
      rbDescricao(radios[1]),
      rbCodigoBarras(radios[2]),
      rbReferencia(radios[3]),
      dbgProdutos(grid) {
    edFiltro->setMaxLength(50);
    resize(1240, 600);
    connect(edFiltro, &TEditZk::entered, this, [this] {
        if (!rbCodigo->isChecked()) return;
        edFiltro->setText(edFiltro->text().trimmed());
        edFiltro->selectAll();
    });
}

// Searches the definition first, so the grid is asked with the definition's own spelling: "pvenda"
// finds a column defined as "PVENDA".
int TfListaProdutos::RetornaIndiceColuna(const QString& campo) const {
    for (const cadastro::Coluna& c : definicao().colunas)
        if (c.campo.compare(campo, Qt::CaseInsensitive) == 0) return grid->columnOf(c.campo);
    return -1;
}

void MostraColunasProdutos(cadastro::TfManutCadastro& lista, bool configuracoesBusca) {
    // A field the grid doesn't have is skipped, so lists with fewer columns can call this too.
    auto mostra = [&](const char* campo, bool visivel) {
        const int i = lista.grid->columnOf(QString::fromLatin1(campo));
        if (i >= 0) lista.grid->setColumnHidden(i, !visivel);
    };
    // Showing all five first undoes what an earlier call hid; the steps below only hide.
    for (const char* c : {"PCUSTO", "MARGEM", "PORCENTAGEM_PCUSTO", "PVENDA", "QUANTIDADE"})
        mostra(c, true);
    if (LeMargemPorcentagem() == QLatin1String("M"))
        mostra("PORCENTAGEM_PCUSTO", false);
    else
        mostra("MARGEM", false);
    if (!configuracoesBusca) return;
    const AmbienteCadastros& a = AmbCadastros();
    if (!a.AMB_BuscaProdutos_MostrarPCusto) mostra("PCUSTO", false);
    // Hides both, because the price mode above may have left either one visible.
    if (!a.AMB_BuscaProdutos_MostrarMargem) {
        mostra("MARGEM", false);
        mostra("PORCENTAGEM_PCUSTO", false);
    }
    if (!a.AMB_BuscaProdutos_MostrarQuantidade) mostra("QUANTIDADE", false);
}

void FiltroPadraoProdutos(cadastro::TfManutCadastro& lista) {
    // The radio buttons in the order of the register's filters.
    switch (AmbCadastros().AMB_BuscaProdutos_PadraoFiltrarPor) {
        case FiltroBuscaProdutos::Codigo: lista.radios[0]->setChecked(true); break;
        case FiltroBuscaProdutos::Descricao: lista.radios[1]->setChecked(true); break;
        case FiltroBuscaProdutos::CodigoBarras: lista.radios[2]->setChecked(true); break;
        case FiltroBuscaProdutos::Referencia: lista.radios[3]->setChecked(true); break;
        case FiltroBuscaProdutos::Nenhum: break;
    }
}
