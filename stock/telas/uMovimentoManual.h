#pragma once
#include <QDate>

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"
#include "stock/telas/CampoProduto.h"

class QGridLayout;
class QLabel;
class TCheckBoxZk;

// What the manual stock entry and exit screens share: the product, document, date, stock,
// quantity, unit value and total, the cash option, "Gravar" and "Fechar". Every showing starts
// cleared; only the cash option keeps its state.
class TfMovimentoManual : public ui::FormBase {
    Q_OBJECT
public:
    estoque::CampoProduto* const produto;
    TEditZk* const edCodPro;
    TEditZk* const edCodigoBarras;
    TEditZk* const edDescPro;
    TEditZk* const edUnidade;
    TBitBtnZk* const btnBPro;
    TEditZk* edDocumento;
    TEditZk* edData;
    TEditZk* edQuantAtual;
    TEditZk* edQuantidade;
    TEditZk* edVUnit;
    TEditZk* edVTotal;
    TCheckBoxZk* cbDebito;
    TBitBtnZk* btnGravar;
    TBitBtnZk* btnFechar;
    QLabel* const status;  // the green line after a save, cleared 3.5 s later

    void CalculaVTotal();
    virtual void LimpaCampos();
    void btnGravarClick();

protected:
    struct Textos {
        const char* objeto;
        QString titulo, chaveBusca, inativo, quantidade, caixa, sucesso, falha;
    };
    TfMovimentoManual(const Textos& t, QWidget* parent);

    db::Currency quantidade() const;
    db::Currency total() const;
    QDate data() const;
    // The screen's own checks before saving (false stops, after telling the user), and the
    // write in the caller's transaction.
    virtual bool confere(const estoque::ProdutoLido& p) = 0;
    virtual void grava(const estoque::ProdutoLido& p, db::Connection& c) = 0;
    // Quantities shown in the screen, set to the zero text when the product is cleared.
    virtual void zeraQuantidades();
    void casasDecimais(int casasValor);

    QGridLayout* const campos;  // rows 0-3 taken; the screen adds its own below

private:
    Textos t_;
};
