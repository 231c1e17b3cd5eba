#pragma once
#include <QDate>
#include <optional>

#include "documents/FinalizaDocumento.h"
#include "documents/TelasFinalizacao.h"

class TfDadosPedidosCompras;

// A purchase order's invoicing window, for each payment form: the totals block with discount and
// addition, the invoice's document and dates, the delivery date while receiving; once invoiced,
// the entry form made ready for the next order (or left on the order it receives). A supplier
// has no credit to check, nor a booklet. What it says in each form is declared apart
// (`PalavrasFaturamentoPedidoCompra`).
class TfFaturaPedidoCompra : public TfFinalizaDocumento {
    Q_OBJECT
public:
    explicit TfFaturaPedidoCompra(dominio::FormaPagamentoVenda forma, QWidget* parent = nullptr);

    TEditZk *edDocumento, *edDataFaturamento, *edDataEntrega;
    TLabelZk* lbDataEntrega;

    const finalizacao::Tipo& tipo() const override;
    // False when the form closes itself (no item, a total of zero).
    bool mostra() override;
    // Also an order already invoiced, whatever the entry form does.
    bool consultando() const override;
    pagamento::VistaPedido pedido() const override;
    // While receiving, the entry form takes the delivery date (and the document); an invalid
    // invoice date is refused.
    bool antesDeGravar() override;
    void gravaCheques(const BlocoCheques& bloco, db::Currency entrada, db::Connection& c) override;
    // The invoice's date; none after a refusal shown (it, or an empty spacing field).
    std::optional<QDate> inicioPrazo() override;
    QString codigoPrazo() const override;
    // The payables' writer and its plan's columns.
    void gravaPrazo(const pagamento::PrazoPedido& plano, db::Connection& c) override;
    void espelhaPrazo(const pagamento::PrazoPedido& plano, db::DataSet& r) override;

protected:
    TfDadosPedidosCompras& pedidoCompra() const;
    QDate dataFaturamento() const;
    // After the commit, in either flow, the entry form shows the invoice's document and date
    // (instalments); when invoicing, it is made ready for the next order.
    void depoisDeConcluir() override;
    void mostraAtual() override;
};

// What a purchase order's invoicing window says in `forma`.
TfFinalizaDocumento::Palavras PalavrasFaturamentoPedidoCompra(dominio::FormaPagamentoVenda forma);
