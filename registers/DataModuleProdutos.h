#pragma once
#include <QObject>
#include <QString>
#include <optional>

#include "core/cadastro/Classes.h"
#include "platform/db/Currency.h"

namespace db {
class DataSet;
}
namespace cadastro {
struct Definicao;
}

// The product price rules of the entry form, on exact values. Percentages are in percent.
namespace precos {

struct Resultado {
    db::Currency pvenda, margem, markup;
};

// The margin drives the price: V = C / ((100 - M) / 100) and the markup follows. Nothing for a
// margin of 100, which leaves no price to compute (the typed one stays).
std::optional<Resultado> PorMargem(db::Currency custo, db::Currency margem);
// The markup drives the price: V = C x (1 + P / 100), to the cent; the margin follows from the
// price as shown. A markup of 0 gives the cost itself (not rounded) and a margin of 0.
Resultado PorMarkup(db::Currency custo, db::Currency markup);
// Margin and markup from a typed price: both 0 for a price of 0, the markup 0 for a cost of 0.
Resultado PorPreco(db::Currency custo, db::Currency pvenda);

}  // namespace precos

// The products' shared datasets and small services (`produtos`).
class TDmProdutos : public QObject {
    Q_OBJECT
public:
    explicit TDmProdutos(QObject* parent = nullptr);

    db::DataSet* CdsProdutos;          // the product list and picker
    db::DataSet* CdsConsultaProdutos;  // the F12 lookup
    db::DataSet* CdsEstoqueMinimo;     // active products at or below their minimum

    static db::Currency CalculaPCustoMedio(db::Currency QuantidadeAtual, db::Currency PCustoAtual,
                                           db::Currency Quantidade, db::Currency PCusto,
                                           bool Exclusao);
    // The code of the most recently created product, as stored; empty when there is none.
    static QString UltimoCodigo();
    // The minimum-stock warning when the product's stock is at or below its minimum; empty
    // otherwise. The caller shows it.
    static QString AvisoProdutoEMinimo(int IdProduto);
    static QString getObservacoesProduto(int IdProduto);

    // The list's columns, in the grid's order, and its select without a condition (ending in
    // a blank).
    static const QStringList& ColunasLista();
    static const QString& SelectLista();
};
inline TDmProdutos& DmProdutos() {
    return cadastro::Unico<TDmProdutos>();
}

// The product register as the framework's save and delete read it: the text code, the columns
// the entry form writes, what refers to a product, the texts, and the callers of its picker and
// of its "Novo_Fora".
const cadastro::Definicao& DefinicaoProdutos();
