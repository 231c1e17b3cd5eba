#pragma once
#include "documents/Pagamentos.h"
#include "platform/db/Connection.h"
#include "sales/FinalizaVenda.h"

// The payment writers on a sale (`FinalizacaoVenda`), in the caller's transaction; see
// documents/Pagamentos.h.
namespace pagamento {

void GravaVista(const VistaPedido& dados, db::Connection& c);
void GravaDeposito(const DepositoPedido& dados, db::Connection& c);
void GravaPrazo(const PrazoPedido& dados, db::Connection& c);
void GravaCheque(const ChequePedido& dados, db::Connection& c);
void GravaCartao(const CartaoPedido& dados, db::Connection& c);

}  // namespace pagamento
