#pragma once
#include "documents/Finalizacao.h"
#include "platform/db/Connection.h"

// The sale as a kind of the finishing engine: `vendas` and its items, its five payment forms
// (letter, captions, tags, texts, permission codes) and its refusals.
const finalizacao::Tipo& FinalizacaoVenda();

namespace finalizacao {

using Venda = Documento;

// The engine on a sale.
Documento Finaliza(const Pedido& p, db::Connection& c = db::Connection::instance());

}  // namespace finalizacao
