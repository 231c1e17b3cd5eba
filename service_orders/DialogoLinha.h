#pragma once
#include <QString>
#include <functional>
#include <initializer_list>

#include "core/cadastro/Cadastro.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class QGridLayout;
class TEditZk;
class TBitBtnZk;
class TMemoZk;
namespace db {
class DataSet;
}

// What the service order's line dialogs share: the item's search and new buttons, quantity (a
// count beyond reason refused by name), unit value and line total (recomputed as either is
// left), the item's notes, the include and close buttons, and their grid of captioned fields.
class TfDialogoLinhaOrdem : public ui::FormBase {
public:
    TEditZk *edQuantidade, *edValorUnitario, *edValorTotal;
    TMemoZk* edObservacoes;
    TBitBtnZk *btnBusca, *btnNovo, *btnIncluir, *btnFechar;

    void CalculaVTotal();

protected:
    TfDialogoLinhaOrdem(const QString& nomeObjeto, QWidget* parent);
    TEditZk* edit(const char* nome, bool somenteLeitura);
    // A field with its caption above it (and buttons beside it).
    void campo(int linha, int coluna, int largura, const QString& rotulo, QWidget* w,
               std::initializer_list<QWidget*> extras = {});
    // The unit value typed only where the settings let it.
    void precoEditavel(bool editavel);
    void limpaValores(const QString& quantidade);
    // The include button's text and the title for a new line or a change; for a change the
    // selected line of `linhas` shown, for a new one the focus on the item's code.
    struct Palavras {
        QString botao, titulo;
    };
    void mostraOperacao(bool alterar, const Palavras& inclusao, const Palavras& alteracao,
                        db::DataSet& linhas);
    virtual void mostraLinha(db::DataSet& linhas) = 0;
    virtual TEditZk* campoCodigo() const = 0;
    // Whether the item's code ("produto", "serviço") was typed; otherwise told, and `foco`
    // focused when given.
    static bool codigoDigitado(const QString& codigo, const QString& item, TEditZk* foco);
    // Whether the code on screen is the one whose lookup completed and shows its item. When a
    // lost server interrupted its lookup as the code was left, the lookup runs now (its refusal
    // told there); an item it shows at a price other than the one on screen is told with
    // `recusa` ("produto", "serviço" as `item`), not taken.
    bool itemBuscado(const QString& item, const std::function<void(const QString&)>& recusa);
    // The code's lookup, as leaving it runs it.
    virtual void buscaItem() = 0;
    // The code whose lookup completed, found or refused (a change's: its line's); empty: none.
    QString buscado_;
    // The quantity and unit value typed into `q` and `v` when every field holds a value it takes,
    // the quantity reads as more than nothing and their product is within the largest value;
    // otherwise told and focused.
    bool valoresDigitados(db::Currency& q, db::Currency& v);
    static QString moeda(db::Currency v);
    static QString numero(db::Currency v, int casas);

    QGridLayout* grade;
};

// The words and pickers of a kind's line dialog.
struct DialogoLinhaTextos {
    QString nomeObjeto, titulo, rotuloCodigo;
    int tamanhoBarras = 15;  // the barcode's length (products)
    QString contextoBusca;   // the pickers' caller: "OrdensServicos"
    QString contextoNovo;    // the new-record form's caller: "ProdutosOrdemServicos"
};

// A product line's dialog: code (F5 search, F7 new, F4 to the quantity), barcode (Enter or F4 to
// the quantity), description, unit and the stock on hand, the product looked up as either code
// is left and offered at its sale price; the kind refuses what it must (`recusa`).
class TfDialogoProdutoOrdem : public TfDialogoLinhaOrdem {
public:
    void edCodProExit();
    void edCodigoBarrasExit();
    void LimpaCampos();

    TEditZk *edCodPro, *edCodigoBarras, *edDescPro, *edUnidade, *edQuantAtual;
    TBitBtnZk *&btnBPro = btnBusca, *&btnNPro = btnNovo;

protected:
    TfDialogoProdutoOrdem(const DialogoLinhaTextos& t, QWidget* parent);
    // Why the kind does not take the product found (inactive, out of stock); empty: taken.
    virtual QString recusa(const cadastro::Registro& produto, bool porBarras) const = 0;
    // The selected line of `linhas` shown for "Alterar", with the product's barcode, stock and
    // notes; the focus on the quantity.
    void mostraLinha(db::DataSet& linhas) override;
    TEditZk* campoCodigo() const override;
    void buscaItem() override { edCodProExit(); }
    static QString quantidade(db::Currency v);

private:
    void busca(bool porBarras);
    void esqueceProduto(const TEditZk* mudou);
};

// A service line's dialog: code (F5 search, F7 new, F4 to the quantity), description and unit,
// the service looked up as its code is left (not registered, inactive, blocked refused) and
// offered at its value.
class TfDialogoServicoOrdem : public TfDialogoLinhaOrdem {
public:
    void edCodSerExit();
    void LimpaCampos();

    TEditZk *edCodSer, *edDescSer, *edUnidade;
    TBitBtnZk *&btnBSer = btnBusca, *&btnNSer = btnNovo;

protected:
    TfDialogoServicoOrdem(const DialogoLinhaTextos& t, QWidget* parent);
    // Whether the code is looked up as it is left (an order's "Alterar" keeps its service).
    virtual bool buscaAoSair() const { return true; }
    // The selected line of `linhas` shown for "Alterar"; the focus on the quantity.
    void mostraLinha(db::DataSet& linhas) override;
    TEditZk* campoCodigo() const override;
    void buscaItem() override { edCodSerExit(); }
    QString quantidadeUm() const;

    qint64 idServico_ = 0;  // the service the code exit found; 0 when none or refused
};
