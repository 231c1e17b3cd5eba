#pragma once
#include <QString>
#include <functional>

#include "documents/TelaDocumento.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TLabelZk;
namespace ui {
class DbGrid;
}
namespace db {
class DataSet;
}

// What the entry form of a document kind shows and does alike: the header (code, date, hour,
// customer, seller) with its search and new-record buttons, the product input by code or barcode
// with quantity, unit price and line total, the lines grid with its totals, the button row, the
// F-keys (F2 include, F4 between code and quantity, F5 search, F7 new) and the field hints. The
// kind's form is a declaration (captions, datasets) plus its own rules: what is written when a
// field is left, which product may be included, how the document is finished.
class TfDadosDocumento : public ui::FormBase, public documento::Tela {
    Q_OBJECT
public:
    struct Declaracao {
        QString nomeObjeto;                // "fDadosVendas"
        QString titulo;                    // "Vendas"
        QString grupoCabecalho;            // "Dados da Venda"
        QString rotuloCodigo;              // "Código da Venda"
        QString grupoLinhas;               // "Inclusão de Produtos na Venda"
        QString nomeGrade;                 // "dbgItensVendas"
        QString nomeFinalizar;             // "btnFinalizarVenda"
        QString textoFinalizar;            // "F10 - Finalizar Venda"
        QString contextoBusca;             // the search forms' caller: "Vendas"
        QString contextoNovo;              // the new-record forms' caller: "DadosVendas"
        db::DataSet* cabecalho = nullptr;  // the document's in-memory row (and the list's)
        QString campoChave;                // its key field: "ID_VENDA"
        db::DataSet* linhas = nullptr;     // the lines, aggregates TOTAL and TOTAL_QUANTIDADE
        QString parametroLinhas;           // the lines' key parameter: "id_venda"
    };

    QString codigo() const override;
    QDate data() const override;
    QString nomeCliente() const override;
    void atualizaLinhas() override { AtualizaGridItens(); }
    void espelha(const std::function<void(db::DataSet&)>& f) override;

    void LimparCampos();
    void CamposEmReadOnly(bool CampoEmReadOnly);
    // Reopens the lines of the document and their totals.
    void AtualizaGridItens();
    void AtualizaTotalItens();
    void CalculaVTotal();
    void edCodProEnter();
    void edQuantidadeExit();
    void btnBCliClick();
    void btnNCliClick();
    void btnBVenClick();
    void btnBProClick();
    void btnNProClick();

    TEditZk *edCodigo, *edData, *edHora, *edCodCli, *edNomeCli, *edCodVen, *edNomeVen;
    TBitBtnZk *btnBCli, *btnNCli, *btnBVen;
    TEditZk *edCodPro, *edCodigoBarras, *edDescPro, *edUnidade, *edQuantAtual, *edQuantidade,
        *edValorUnitario, *edValorTotal;
    TBitBtnZk *btnBPro, *btnNPro, *btnIncluirItem, *btnIncluirKit;
    ui::DbGrid* dbgLinhas;
    TLabelZk *lbTotal, *lbTotalProdutos, *lbFormaPagamento;
    TBitBtnZk *btnAlteraritem, *btnMotivoCancelamento, *btnExcluirItem, *btnFinalizar,
        *btnObservacoes, *btnFechar;

protected:
    TfDadosDocumento(const Declaracao& d, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The kind's settings, read at each use.
    virtual bool alteraPreco() const = 0;   // the unit price may be typed
    virtual bool focoNoCodigo() const = 0;  // the product input starts at the code
    void focoProduto();
    void mostraDicas(bool mostra);
    QString textoQuantidade(db::Currency q) const;
    static QString moeda(db::Currency v);  // "R$ 1.234,56"
    static QString quantidadeUm();
    static QString quantidadeZero();
    static qint64 inteiro(const TEditZk* e);

private:
    Declaracao d_;
};
