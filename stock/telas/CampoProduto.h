#pragma once
#include <QObject>
#include <QString>
#include <optional>

#include "platform/db/Currency.h"
#include "registers/CampoCodigo.h"

class QAbstractButton;
class QWidget;
class TEditZk;
class TBitBtnZk;

namespace estoque {

// A product as the stock screens read it by its code or its barcode.
struct ProdutoLido {
    qint64 id = 0;
    QString codigo, codigoBarras, descricao, unidade;
    db::Currency quantidade, pcusto, pvenda, margem, markup, minimo, maximo;
    bool ativo = true;
};

// Every column the stock screens show; nothing when no product has the code (already
// right-aligned) or the barcode.
std::optional<ProdutoLido> ProdutoPorCodigo(const QString& codigo);
std::optional<ProdutoLido> ProdutoPorCodigoBarras(const QString& codigoBarras);

// What a stock screen adds to its product fields: the new-product button (F7 in either code),
// further keys of both codes, and the barcode hint's title and F5 words where the screen's are
// not the kind's.
struct TeclasProduto {
    QAbstractButton* novo = nullptr;
    std::vector<campocodigo::Tecla> teclas;
    QString tituloBarras, buscaBarras;
};
// The exit screen's and the movement list's: no new product, the barcode titled "Código de
// Barras" with F5 in the code's words.
TeclasProduto TeclasDeConsulta();

// The product fields the stock screens share: code and barcode (either finds the product, each
// naming its kind), description and unit, and the picker button (also F5 in either code).
// Leaving a code looks it up and tells "Produto não cadastrado" or the inactive refusal with the
// focus back.
class CampoProduto : public QObject {
    Q_OBJECT
public:
    // `inativo`: the refusal of an inactive product; empty: inactive products are accepted.
    // `chaveBusca`: the caller key the product picker knows.
    CampoProduto(QWidget* dono, const QString& chaveBusca, const QString& inativo, bool comUnidade);

    TEditZk* const edCodPro;
    TEditZk* const edCodigoBarras;
    TEditZk* const edDescPro;
    TEditZk* const edUnidade;  // nullptr without a unit
    TBitBtnZk* const btnBPro;

    void limpa();
    // The code fields' kinds, keys and hints, once the screen has made its own buttons.
    void liga(const TeclasProduto& teclas = {});
    // The product last found; nothing after a clear or a failed lookup.
    const std::optional<ProdutoLido>& produto() const { return produto_; }
    // Looks the typed code up again (at saving time): nothing when no product has it now.
    std::optional<ProdutoLido> releProduto() const;

Q_SIGNALS:
    void limpou();                                // the product's fields were cleared
    void encontrou(const estoque::ProdutoLido&);  // a product was found and shown

private:
    void saiDoCodigo();
    void saiDoCodigoBarras();
    void mostra(const std::optional<ProdutoLido>& p, TEditZk* campo);
    void limpaDescricao();

    QString chaveBusca_, inativo_;
    std::optional<ProdutoLido> produto_;
};

}  // namespace estoque
