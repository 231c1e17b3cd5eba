/*
 * Runs the invoicing window of a purchase order for a given payment form on top of the shared
 * finishing window. Showing it reads the order's items again, fills the invoice block and the
 * totals, and closes early when there is nothing to invoice. On confirmation the base class calls
 * back here for the request and for the cheque or instalment writer, and afterwards the entry form
 * is brought up to date. Whether the order is being received is asked of the form-choice window
 * each time.
 */
#include "purchasing/invoicing/uFaturaPedidoCompra.h"

#include "core/controls/BitBtnZk.h"
#include "core/controls/EditZk.h"
#include "documents/BlocoCheques.h"
#include "documents/BlocoFatura.h"
#include "platform/db/DataSet.h"
#include "purchasing/invoicing/EscolhaFormaPedidoCompra.h"
#include "purchasing/invoicing/FaturamentoPedidoCompra.h"
#include "purchasing/orders/DataModulePedidosCompras.h"
#include "purchasing/orders/uDadosPedidosCompras.h"

using db::Currency;
using F = dominio::FormaPagamentoVenda;

namespace {

bool recebendo() {
    return FormaPagamentoPedidoCompra().Local == purchasing::kReceber;
}

}  // namespace

// The payment form is fixed here for the window's life: it selects both the row of the order's
// type and the words.
TfFaturaPedidoCompra::TfFaturaPedidoCompra(F forma, QWidget* parent)
    : TfFinalizaDocumento(parent, FaturamentoPedidoCompra().forma(forma),
                          PalavrasFaturamentoPedidoCompra(forma)) {
    Fatura = new BlocoFatura(*this);
}

// The cast is unchecked: this window must be opened over a purchase order's entry form.
TfDadosPedidosCompras& TfFaturaPedidoCompra::pedidoCompra() const {
    return static_cast<TfDadosPedidosCompras&>(doc());
}

const finalizacao::Tipo& TfFaturaPedidoCompra::tipo() const {
    return FaturamentoPedidoCompra();
}

namespace {

// The order's items read again; none without an item.
std::optional<Currency> totalItens(TfDadosPedidosCompras& pedido) {
    // The refresh must come before the emptiness test, which would otherwise judge the rows of an
    // earlier read. No value means no items, which differs from items that add up to zero.
    pedido.AtualizaGridItensPedidosCompras();
    if (DmPedidosCompras().CDSItensPedidosCompras->isEmpty()) return std::nullopt;
    return TDmPedidosCompras::ValorTotalProdutos(pedido.IDPedidoCompra);
}

}  // namespace

bool TfFaturaPedidoCompra::mostra() {
    reinicia();
    const bool consulta = consultando();
    intitula(consulta);
    Fatura->mostra(registro(), consulta, recebendo());
    // False leaves before the focus is moved.
    if (!mostraTotais(totalItens(pedidoCompra()))) return false;
    // Every form, cash too, starts at the invoice's document: on "Fechar" the clerk's Enter would
    // close it unseen.
    if (!consulta) Fatura->edDocumento->setFocus();
    return true;
}

void TfFaturaPedidoCompra::mostraAtual() {
    // Here an order without items shows as zero, where `mostra` passes the absence on to
    // `mostraTotais`.
    edValorTotal->setText(textoMoeda(totalItens(pedidoCompra()).value_or(Currency())));
    CalculaValorTotal();
}

void TfFaturaPedidoCompra::depoisDeConcluir() {
    TfDadosPedidosCompras& p = pedidoCompra();
    const pagamento::Forma& forma = pagamento::DaForma(linha().forma);
    const bool prazo = forma.parcelas(), recebe = recebendo();
    if (recebe) p.edDataEntrega->setText(Fatura->edDataEntrega->text());
    // A cash order being received gets its document but no invoicing date; an instalment order
    // gets both, received or not.
    if (prazo || (recebe && !forma.cheques())) p.edDocumento->setText(Fatura->documento());
    if (prazo) p.edDataFaturamento->setText(Fatura->edDataFaturamento->text());
    // Comes last, as it readies the form for another order; an order being received stays on
    // screen.
    if (!recebe) p.PreparaNovoPedido();
}

pagamento::VistaPedido TfFaturaPedidoCompra::pedido() const {
    return {.idDocumento = pedidoCompra().IDPedidoCompra,
            .total = total(),
            .desconto = desconto(),
            .fatura = Fatura->fatura(acrescimo())};
}

void TfFaturaPedidoCompra::gravaCheques(const BlocoCheques& bloco, Currency entrada,
                                        db::Connection& c) {
    // The unchecked cast relies on the cheque block of this window being the one for issued
    // cheques.
    compras::GravaCheques(
        {compras::DaVista(pedido(), entrada),
         static_cast<const BlocoChequesEmitidos&>(bloco).cheques(), linha().forma},
        c);
}

void TfFaturaPedidoCompra::gravaPrazo(const pagamento::PrazoPedido& plano, db::Connection& c) {
    // The down payment comes from the plan, so the invoice and its instalments share one figure.
    compras::GravaPrazo(compras::DaVista(pedido(), plano.entrada), plano, c);
}

void TfFaturaPedidoCompra::espelhaPrazo(const pagamento::PrazoPedido& plano, db::DataSet& r) {
    r.setValue(QStringLiteral("ND"), plano.todoDia ? QStringLiteral("T") : QStringLiteral("N"));
    r.setValue(QStringLiteral("NRO_ND"), plano.dias);
    r.setValue(QStringLiteral("CARENCIA"), plano.carencia);
    r.setValue(QStringLiteral("NUMERO_PARCELAS"), int(plano.parcelas.size()));
}
