/*
 * Writes each form of a sale's payment by passing a fresh FinalizacaoVenda, with the request and
 * the caller's connection, to the three-argument overload of the same name, so no state outlives a
 * call.
 */
#include "sales/PagamentosVenda.h"

namespace pagamento {

void GravaVista(const VistaPedido& dados, db::Connection& c) {
    GravaVista(FinalizacaoVenda(), dados, c);
}

void GravaDeposito(const DepositoPedido& dados, db::Connection& c) {
    GravaDeposito(FinalizacaoVenda(), dados, c);
}

void GravaPrazo(const PrazoPedido& dados, db::Connection& c) {
    GravaPrazo(FinalizacaoVenda(), dados, c);
}

void GravaCheque(const ChequePedido& dados, db::Connection& c) {
    GravaCheque(FinalizacaoVenda(), dados, c);
}

void GravaCartao(const CartaoPedido& dados, db::Connection& c) {
    GravaCartao(FinalizacaoVenda(), dados, c);
}

}  // namespace pagamento
