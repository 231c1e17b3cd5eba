#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "core/Dominio.h"
#include "documents/FinalizaDocumento.h"
#include "documents/TelasFinalizacao.h"
#include "platform/db/Currency.h"

class TfDadosOrdensServicos;

// A service order's finishing window, for each payment form: the finishing date and hour, the
// products and the services each with its own discount and maximum, the advances already paid;
// once finished, the orders' list totals read again. A finished order opened from "Consultar" is
// shown read-only. What it says in each form is declared apart
// (`PalavrasFinalizacaoOrdemServicos`).
class TfFinalizaOrdemServicos : public TfFinalizaDocumento {
    Q_OBJECT
public:
    explicit TfFinalizaOrdemServicos(dominio::FormaPagamentoVenda forma, QWidget* parent = nullptr);

    TEditZk *edDataFinalizacao, *edHoraFinalizacao, *edAdiantamento;
    void edHoraFinalizacaoExit();

    const finalizacao::Tipo& tipo() const override;
    // Date and hour of a new showing, the totals and advances from the order, the stored
    // discounts, each mode's editable fields and focus; a finished order's date, hour and result.
    bool mostra() override;
    // The totals, "Valor Total a Pagar" not below 0, then `limites`.
    bool confere() override;
    pagamento::VistaPedido pedido() const override;
    // With the advances shown, which the transaction compares with the order's.
    finalizacao::Complemento complemento() const override;
    // The hour present and readable, then both maximums; each refusal shown.
    bool limites() override;
    TEditZk* campoAdiantamento() const override { return edAdiantamento; }
    std::optional<QDate> inicioPrazo() override;
    db::Currency adiantado() const override;

protected:
    // The lines' totals and the advances read again, the discounts typed kept.
    void leValores();
    void mostraAtual() override;
    void depoisDeConcluir() override;
    TfDadosOrdensServicos& ordem() const;
};

// What a service order's finishing window says in `forma`.
TfFinalizaDocumento::Palavras PalavrasFinalizacaoOrdemServicos(dominio::FormaPagamentoVenda forma);

// What the forms say when the finishing failed.
inline const QString kOrdemNaoFinalizada =
    QStringLiteral("Não foi possível finalizar a ordem de serviço, tente novamente.");
