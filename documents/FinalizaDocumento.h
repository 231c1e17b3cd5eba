#pragma once
#include <QString>

#include "documents/Finalizacao.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormBase.h"

class TEditZk;
class TBitBtnZk;
class TLabelZk;
class TComboBoxZk;
class QGridLayout;

// The totals block every finishing or invoicing form of a document shows: the lines' total, a
// discount (and, for kinds that have one, an addition) in reais or as a percentage of that
// total, each checked as it is left, and the resulting amount; then the form's own fields and
// its Confirmar and Fechar. What the kind says in its refusals comes with `Totais`.
class TfFinalizaDocumento : public ui::FormBase {
    Q_OBJECT
public:
    struct Totais {
        bool acrescimo = false;
        QString descontoMaior;    // a discount in reais above the total
        QString rotuloResultado;  // "Valor Total com Descontos"
        const char* nomeResultado = "edValorTotalComDescontos";
        // A discount in reais may reach the total plus the addition (else only the total).
        bool descontoAteAcrescimo = false;
    };

    // An amount typed in an edit, to the cent: a field confirmed with Alt+C before it was left
    // may still hold 200,005, which the money rows would store as another amount.
    static db::Currency reais(const TEditZk* e);

    // False after a range refusal (the discount reset and focused, the result not recomputed).
    bool CalculaValorTotal();
    void cbDescRPChange();
    void cbAcreRPChange();
    virtual void edDescontoExit();
    virtual void btnConfirmarClick() = 0;

    TEditZk* edValorTotal;
    TComboBoxZk* cbDescRP;
    TLabelZk* lbDesconto;
    TEditZk* edDesconto;
    TComboBoxZk* cbAcreRP = nullptr;  // only on kinds with an addition
    TLabelZk* lbAcrescimo = nullptr;
    TEditZk* edAcrescimo = nullptr;
    TEditZk* edValorTotalComDescontos;  // the result, named by the kind
    TBitBtnZk* btnConfirmar;
    TBitBtnZk* btnFechar;

protected:
    TfFinalizaDocumento(QWidget* parent, const Totais& totais);

    // The totals as a new showing starts them: R$ 0,00, both kinds on reais.
    void reinicia();
    static QString textoMoeda(db::Currency v);  // "R$ 1.234,56"
    db::Currency total() const;
    finalizacao::Desconto desconto() const;
    finalizacao::Desconto acrescimo() const;  // R$ 0,00 without an addition
    // A stored discount or addition shown in its kind: the combo, the caption, the number.
    void mostraDesconto(const QString& unidade, db::Currency valor);
    void mostraAcrescimo(const QString& unidade, db::Currency valor);
    // The totals block editable (an invoice being made) or only shown.
    void totaisEditaveis(bool sim);
    // The fields of a form below the totals, each with its caption; before the buttons.
    QGridLayout* campos_;
    int linhaCampos_ = 0;
    void adicionaCampo(const QString& rotulo, QWidget* w);

private:
    const Totais totais_;
    void trocaUnidade(TComboBoxZk* combo, TLabelZk* rotulo, TEditZk* e, const QString& nome,
                      bool porcentagem);
};
