#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/Dominio.h"
#include "documents/FinalizaDocumento.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormBase.h"

class TfDadosPedidosCompras;
class TComboBoxZk;
namespace compras {
struct Fatura;
}

// A purchase order's invoicing window, for each payment form: the totals block with discount and
// addition, the invoice's document and dates, the delivery date while receiving, the invoice
// view and the consult view of a stored invoice, and after the commit the in-memory order, the
// message and the entry form made ready for the next order (or left on the order it receives).
// A supplier has no credit to check, nor a booklet.
class TfFaturaPedidoCompra : public TfFinalizaDocumento {
    Q_OBJECT
public:
    explicit TfFaturaPedidoCompra(dominio::FormaPagamentoVenda forma, QWidget* parent = nullptr);
    // Shows the form modally for the entry form's order.
    void abre(TfDadosPedidosCompras& pedido);
    TfDadosPedidosCompras* Pedido = nullptr;

    TEditZk *edDocumento, *edDataFaturamento, *edDataEntrega;
    TLabelZk* lbDataEntrega;
    TEditZk*& edValorTotalAPagar = edValorTotalComDescontos;

    const finalizacao::Tipo& tipo() const override;
    bool mostra() override;
    bool consultando() const override;
    bool confere() override { return CalculaValorTotal(); }
    pagamento::VistaPedido pedido() const override;
    // While receiving, the entry form takes the delivery date (and the document); an invalid
    // invoice date is refused.
    bool antesDeGravar() override;
    // The log line commits with the invoice, or not at all.
    void gravando(db::Connection& c) override;
    // The in-memory order, the message, the entry form, close.
    void concluida(const std::function<void(db::DataSet&)>& proprio) override;
    LeiauteFormas leiaute() const override { return {.prazoNaOrdemFeita = true}; }
    PalavrasCheque palavrasCheque() const override;
    void gravaCheques(const BlocoCheques& bloco, db::Currency entrada, db::Connection& c) override;
    BlocoPrazo::Tipo textosPrazo() const override;
    // Read anew: another workstation may have changed the purchase settings.
    BlocoPrazo::Padroes padroesPrazo() const override;
    // The invoice's date; none after a refusal shown (it, or an empty spacing field).
    std::optional<QDate> inicioPrazo() override;
    QString codigoPrazo() const override;
    // The payables' writer and its plan's columns.
    void gravaPrazo(const pagamento::PrazoPedido& plano, db::Connection& c) override;
    void espelhaPrazo(const pagamento::PrazoPedido& plano, db::DataSet& r) override;

protected:
    struct Textos {
        QString semItens, totalZero;
        // While receiving, the entry form's document takes the invoice's before the writer runs.
        bool devolveDocumento = true;
        // After the commit, in either flow, the entry form shows the invoice's document and date.
        bool devolveFatura = false;
    };
    static Textos textosDe(dominio::FormaPagamentoVenda forma);
    static Totais totaisDe(dominio::FormaPagamentoVenda forma);
    TfFaturaPedidoCompra(QWidget* parent, dominio::FormaPagamentoVenda forma, const Textos& textos,
                         const Totais& totais);

    // The shared opening; false when the form closes itself.
    bool mostraPedido();
    // The entry form's marker: "Faturar" or "Receber".
    static const QString& local();
    QDate dataFaturamento() const;
    // Another workstation changed the order meanwhile: its products' total read again, the
    // discount and addition typed kept.
    void mostraAtual() override;
    // The invoice's header as the purchase writers take it.
    compras::Fatura fatura(db::Currency entrada) const;

private:
    const Textos textos_;
};
