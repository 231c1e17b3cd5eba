#pragma once
#include "documents/FinalizaDocumento.h"

// The instalment form of every document kind: the plan (a `BlocoPrazo` in the kind's words,
// `Palavras::prazo`, from its settings, `padroesPrazo`) financing what the down payment and the
// advances leave, the list the user may edit, and on Confirmar the down payment in cash and one
// open receivable with its pending commission per instalment (or the kind's own writer,
// `gravaPrazo`); the booklet is offered after the receipt. The customer's credit is checked under
// the form's object name. A stored document shows its plan read-only.
class TfFinalizaPrazo : public FormaNaTela {
    Q_OBJECT
public:
    explicit TfFinalizaPrazo(TfFinalizaDocumento& tela);

    // The net amount and then the plan's amounts.
    bool CalculaValorTotal();
    void btnGerarParcelasClick();

    void confirma() override;
    void mostra() override;
    void atualiza() override { CalculaValorTotal(); }
    void aposComprovante(qint64 id) override;

private:
    // The plan made and laid out on the kind's window, Tab running through it after the totals.
    static BlocoPrazo* poe(TfFinalizaDocumento& tela);
    BlocoPrazo* Plano;
    db::Currency liquido() const;
};
