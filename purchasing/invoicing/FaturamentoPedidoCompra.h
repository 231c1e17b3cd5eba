#pragma once
#include <QDate>
#include <QString>
#include <vector>

#include "documents/Finalizacao.h"
#include "documents/Pagamentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

// The purchase order as the finishing engine sees it: invoiced while open and not yet invoiced
// (the order stays "A"; receiving finishes it), its supplier existing and active, no seller, a
// discount and an addition, money going out; the lines' total is the order's products total.
const finalizacao::Tipo& FaturamentoPedidoCompra();

// The invoicing of a purchase order in instalments or by cheques, in the caller's transaction;
// throws core::Recusa with the user's text. Both write the down payment (if any) as a cash
// debit on the invoicing date, then check, to the cent, that what they write adds up to the
// invoice total the engine computes: what reaches the database is what was compared.
namespace compras {

struct Fatura {
    qint64 idPedido = 0;
    db::Currency total;  // the products total the form showed
    finalizacao::Desconto desconto, acrescimo;
    QDate data;         // the invoicing date
    QString documento;  // the supplier's invoice number
    db::Currency entrada;
};

// The invoice as the invoicing window's request has it, with its down payment.
Fatura DaVista(const pagamento::VistaPedido& v, db::Currency entrada);

// One open payable per instalment ("PCFPR"), sharing one `id_contas_pagar`, with consecutive
// entry numbers drawn under the payables' numbering; under the row of `forma` (a form declared
// with the instalments' screen writes its own letter and tag; none given: the shared writer's).
struct Prazo : Fatura {
    using Parcela = pagamento::PrazoPedido::Parcela;
    bool todoDia = false;
    int dias = 0, carencia = 0;
    qint64 idGrupoContasPagar = 0, idSubgrupoContasPagar = 0;
    std::vector<Parcela> parcelas;
    dominio::FormaPagamentoVenda forma = pagamento::PrazoPedido{}.forma;
};
void GravaPrazo(const Prazo& dados, db::Connection& c = db::Connection::instance());
// The same from the instalment form's plan, whose groups are of payables here.
void GravaPrazo(const Fatura& fatura, const pagamento::PrazoPedido& plano, db::Connection& c);

// One open issued cheque ("PCFCH") per cheque, dated with the order's own date; under the row
// of `forma`.
struct Cheques : Fatura {
    using Cheque = pagamento::ChequeEmitido;
    std::vector<Cheque> cheques;
    dominio::FormaPagamentoVenda forma = pagamento::ChequePedido{}.forma;
};
void GravaCheques(const Cheques& dados, db::Connection& c = db::Connection::instance());

}  // namespace compras
