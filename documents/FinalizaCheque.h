#pragma once
#include "documents/FinalizaDocumento.h"

// The cheque form of every document kind: a down payment in cash and cheques listed one by one
// (the kind's block, `poeCheques`), proposed until they add up to what is left to pay. The kind
// gives its words (`palavrasCheque`), the document shown (`mostraCheques`), the customer whose
// credit is checked under the form's object name (`idCliente`) and, for cheques the firm issues,
// their writer (`gravaCheques`).
class TfFinalizaCheque : public FormaNaTela {
    Q_OBJECT
public:
    explicit TfFinalizaCheque(TfFinalizaDocumento& tela);

    // The shared totals, then the down payment against what they leave and the proposal.
    bool CalculaValorTotal();
    void CalculaTotalCheques();

    void confirma() override;
    void mostra() override;
    void atualiza() override { CalculaValorTotal(); }
    bool filtra(QObject* watched, QEvent* e) override;

private:
    BlocoCheques* cheques;
    // What the cheques must add up to: the net amount less the down payment and the advances.
    db::Currency aPagar() const;
};
