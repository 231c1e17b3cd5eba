#pragma once
#include "documents/Finalizacao.h"

// The purchase order as the finishing engine sees it: invoiced while open and not yet invoiced
// (the order stays "A"; receiving finishes it), its supplier existing and active, no seller, a
// discount and an addition, money going out; the lines' total is the order's products total.
const finalizacao::Tipo& FaturamentoPedidoCompra();
