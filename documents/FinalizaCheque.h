#pragma once
#include "documents/FinalizaDocumento.h"

// The cheque form of every document kind: a down payment in cash (and the advances) and cheques
// listed one by one, proposed until they add up to what is left to pay; received from the
// customer, or issued on the firm's accounts by a kind that pays a supplier. The kind gives its
// words (`palavrasCheque`), where its layout differs (`leiaute`), the document shown
// (`mostraCheques`), the customer whose credit is checked under the form's object name and the
// cheques' holder (`idCliente`, `nomeCliente`) and, for cheques the firm issues, their writer
// (`gravaCheques`). A stored document shows its down payment and cheques read-only.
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
    // The block made and laid out on the kind's window.
    static BlocoCheques* poe(TfFinalizaDocumento& tela);
    BlocoCheques* cheques;
    // What the cheques must add up to: the net amount less the down payment and the advances.
    db::Currency aPagar() const;
};
