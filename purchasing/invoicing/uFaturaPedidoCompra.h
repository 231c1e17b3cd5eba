#pragma once
#include <optional>

#include "documents/FinalizaDocumento.h"
#include "documents/TelasFinalizacao.h"

class TfDadosPedidosCompras;

// A purchase order's invoicing window, for each payment form: the totals block with discount and
// addition, the invoice (`BlocoFatura`, with the delivery date while receiving); once invoiced,
// the entry form made ready for the next order (or left on the order it receives). What it says
// in each form is declared apart (`PalavrasFaturamentoPedidoCompra`).
class TfFaturaPedidoCompra : public TfFinalizaDocumento {
    Q_OBJECT
public:
    explicit TfFaturaPedidoCompra(dominio::FormaPagamentoVenda forma, QWidget* parent = nullptr);

    const finalizacao::Tipo& tipo() const override;
    // False when the form closes itself (no item, a total of zero).
    bool mostra() override;
    pagamento::VistaPedido pedido() const override;
    // The issued cheques' and the payables' writers, and the plan's columns.
    void gravaCheques(const BlocoCheques& bloco, db::Currency entrada, db::Connection& c) override;
    void gravaPrazo(const pagamento::PrazoPedido& plano, db::Connection& c) override;
    void espelhaPrazo(const pagamento::PrazoPedido& plano, db::DataSet& r) override;

protected:
    TfDadosPedidosCompras& pedidoCompra() const;
    // After the commit, the entry form shows the invoice's document and date (instalments) or,
    // while receiving, its delivery date and document (but for cheques); when invoicing, it is
    // made ready for the next order.
    void depoisDeConcluir() override;
    void mostraAtual() override;
};

// What a purchase order's invoicing window says in `forma`.
TfFinalizaDocumento::Palavras PalavrasFaturamentoPedidoCompra(dominio::FormaPagamentoVenda forma);
