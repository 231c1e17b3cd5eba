#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "documents/TelaDocumento.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"
#include "sales/FinalizaVenda.h"

class TEditZk;
class TBitBtnZk;
class TLabelZk;
class TComboBoxZk;
class QGridLayout;

// What every payment form shows when its finishing failed (the cause goes to the log).
inline const QString kNaoFinalizada =
    QStringLiteral("Não foi possível finalizar a venda, tente novamente.");

// What every finishing form of a sale shows and does: the items' total, one discount in reais or
// as a percentage with its range and maximum checks, the net amount; and, once the payment form
// has committed, the in-memory row, the success message, the receipt question and the entry
// form ready for the next sale. A finished sale opened from "Consultar" is shown read-only.
class TfFinalizaVenda : public ui::FormBase {
    Q_OBJECT
public:
    // An amount typed in an edit, to the cent: a field confirmed with Alt+C before it was left
    // may still hold 200,005, which the money rows would store as another amount.
    static db::Currency reais(const TEditZk* e);
    // Shows the form modally for the entry form's sale.
    void abre(documento::Tela& venda);
    documento::Tela* Venda = nullptr;

    bool CalculaValorTotal();  // false after a range refusal
    bool ChecaDescontoMaximo();
    void cbDescRPChange();
    void edDescontoExit();
    virtual void btnConfirmarClick() = 0;

    TEditZk* edValorTotal;
    TComboBoxZk* cbDescRP;
    TLabelZk* lbDesconto;
    TEditZk* edDesconto;
    TEditZk* edValorTotalComDescontos;
    TBitBtnZk* btnConfirmar;
    TBitBtnZk* btnFechar;

protected:
    explicit TfFinalizaVenda(QWidget* parent);
    // The discount fields as a new showing starts them.
    void reinicia();
    bool consultando() const;
    static QString textoMoeda(db::Currency v);  // "R$ 1.234,56"
    db::Currency total() const;
    finalizacao::Desconto desconto() const;
    // Refreshes the items and fills total and discount; false when the form closes itself (no
    // item, a total of zero).
    bool mostraVenda();
    // The fields of a form below the discount, each with its caption; before the buttons.
    QGridLayout* campos_;
    int linhaCampos_ = 0;
    void adicionaCampo(const QString& rotulo, QWidget* w);
    // A payment writer in its own transaction, committed; false (rolled back, the cause logged)
    // on any refusal or failure, for the form to show `kNaoFinalizada`.
    static bool grava(const std::function<void(db::Connection&)>& escreve);
    // After the commit: mirror, `log` (when not empty), message, receipt, next sale, close.
    // `valorTotal`: the stored total when it is not the net amount.
    void concluida(dominio::FormaPagamentoVenda forma, const QString& log,
                   std::optional<db::Currency> valorTotal = std::nullopt);
    // After the receipt question: a payment form's further documents.
    virtual void aposComprovante(qint64 idVenda) { Q_UNUSED(idVenda); }

private:
    void trocaUnidade(bool porcentagem);
};
