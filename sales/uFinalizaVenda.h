#pragma once
#include <QDate>
#include <optional>

#include "documents/FinalizaDocumento.h"
#include "documents/TelasFinalizacao.h"
#include "sales/FinalizaVenda.h"

// A sale's finishing window, for each payment form: its items' total, the seller's maximum
// discount and the day the instalments count from; a finished sale opened from "Consultar" is
// shown read-only. What it says in each form is declared apart (`PalavrasFinalizacaoVenda`).
class TfFinalizaVenda : public TfFinalizaDocumento {
    Q_OBJECT
public:
    explicit TfFinalizaVenda(dominio::FormaPagamentoVenda forma, QWidget* parent = nullptr);

    const finalizacao::Tipo& tipo() const override { return FinalizacaoVenda(); }
    // False when the form closes itself (no item, a total of zero).
    bool mostra() override;
    pagamento::VistaPedido pedido() const override {
        return {doc().idDocumento(), total(), desconto(), {}};
    }
    // Fechar focused; a stored sale shows its whole net amount as the value of a cheque.
    bool mostraCheques() override;
    std::optional<QDate> inicioPrazo() override;

protected:
    // Another workstation changed the sale meanwhile: its items' total read again, the
    // discount typed kept.
    void mostraAtual() override;
};

// What a sale's finishing window says in `forma`.
TfFinalizaDocumento::Palavras PalavrasFinalizacaoVenda(dominio::FormaPagamentoVenda forma);
