#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/Dominio.h"
#include "documents/FinalizaCheque.h"
#include "documents/FinalizaDeposito.h"
#include "documents/FinalizaDocumento.h"
#include "documents/FinalizaPrazo.h"
#include "documents/FinalizaVista.h"
#include "documents/FormaPagamento.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormBase.h"

class TfDadosPedidosCompras;
class TComboBoxZk;
namespace db {
class DataSet;
}
namespace compras {
struct Fatura;
}

// What the four invoicing forms of a purchase order share: the totals block with discount and
// addition, the invoice's document and dates, the delivery date while receiving, the invoice
// view and the consult view of a stored invoice, and after the commit the in-memory order, the
// message and the entry form made ready for the next order (or left on the order it receives).
class TfFaturaPedidoCompra : public TfFinalizaDocumento {
    Q_OBJECT
public:
    // Shows the form modally for the entry form's order.
    void abre(TfDadosPedidosCompras& pedido);
    TfDadosPedidosCompras* Pedido = nullptr;

    TEditZk *edDocumento, *edDataFaturamento, *edDataEntrega;
    TLabelZk* lbDataEntrega;
    TEditZk*& edValorTotalAPagar = edValorTotalComDescontos;

protected:
    struct Textos {
        dominio::FormaPagamentoVenda forma;
        QString semItens, totalZero;
        // While receiving, the entry form's document takes the invoice's before the writer runs.
        bool devolveDocumento = true;
        // After the commit, in either flow, the entry form shows the invoice's document and date.
        bool devolveFatura = false;
    };
    TfFaturaPedidoCompra(QWidget* parent, const Textos& textos, const Totais& totais);
    // The form of a payment form (documents/FinalizaVista.h).
    TfFaturaPedidoCompra(QWidget* parent, dominio::FormaPagamentoVenda forma);
    bool mostra();
    bool confere() { return CalculaValorTotal(); }
    pagamento::VistaPedido pedido() const;
    static finalizacao::Complemento complemento() { return {}; }
    static const finalizacao::Tipo& tipo();
    bool conclui(const std::function<void(db::Connection&)>& escreve,
                 const std::function<void(db::DataSet&)>& proprio = {}) {
        return confirma(escreve, proprio);
    }

    // The shared opening; false when the form closes itself. `antes` runs after the defaults
    // (a form's own list, which may close it too).
    bool mostraPedido(const std::function<bool()>& antes = {});
    bool consultando() const;
    // The entry form's marker: "Faturar" or "Receber".
    static const QString& local();
    // Confirmar's shared road: the hand-back while receiving, the writer and the log line in
    // one transaction, then the in-memory order, the message, the entry form, close. False when
    // the writer refused (its text shown after the rollback; the form stays open).
    bool confirma(const std::function<void(db::Connection&)>& escreve,
                  const std::function<void(db::DataSet&)>& espelhoProprio = {});
    QDate dataFaturamento() const;
    // Another workstation changed the order meanwhile: its products' total read again, the
    // discount and addition typed kept.
    void mostraAtual() override;
    // The invoice's header as the purchase writers take it.
    compras::Fatura fatura(db::Currency entrada) const;

    // cheques
public:
    BlocoChequesEmitidos* cheques = nullptr;

protected:
    TfFaturaPedidoCompra(QWidget* parent, PagaComCheques);
    static PalavrasCheque palavrasCheque();
    bool mostraCheques();
    void gravaCheques(db::Currency entrada, db::Connection& c) const;

    // instalments
public:
    BlocoPrazo* Plano = nullptr;  // of payables

protected:
    TfFaturaPedidoCompra(QWidget* parent, PagaAPrazo);
    bool mostraPrazo();
    // The invoice's date; none after a refusal shown (it, or an empty spacing field).
    std::optional<QDate> inicioPrazo();
    QString codigoPrazo() const;
    static qint64 idCliente() { return 0; }  // a supplier has no credit
    static void imprimeCarne(qint64) {}      // nor a booklet
    // The payables' writer, then what `confirma` does; true once committed.
    bool gravaPrazo(const pagamento::PrazoPedido& plano);

private:
    const Textos textos_;
};

// "Escolha a Forma de Pagamento" of a purchase order: its four payment forms, all but cash
// behind a supplier on the entry form; writes nothing.
class TfFormaPagamentoPedidoCompra : public TfFormaPagamentoDocumento {
    Q_OBJECT
public:
    explicit TfFormaPagamentoPedidoCompra(QWidget* parent = nullptr);
    void abre(TfDadosPedidosCompras& pedido);
    TfDadosPedidosCompras* Pedido = nullptr;
    QString Local;  // "Faturar" or "Receber", set by the entry form

    TBitBtnZk* btnTransferencia;  // the deposit button, under the purchase's name

protected:
    qint64 idCliente() const override;
    bool confere(dominio::FormaPagamentoVenda forma) override;
    void abreForma(dominio::FormaPagamentoVenda forma) override;
};

TfFormaPagamentoPedidoCompra& FormaPagamentoPedidoCompra();

namespace purchasing {
// Plugs the chooser and the stored invoice's forms into the purchase-order entry form.
void RegistraFaturamento();
}  // namespace purchasing
