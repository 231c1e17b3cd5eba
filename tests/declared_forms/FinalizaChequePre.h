#pragma once
#include "core/Dominio.h"

namespace declaradas {

// The post-dated cheque: the cheques' screen, received for a sale, issued for a purchase.
dominio::FormaPagamentoVenda DeclaraChequePre();

}  // namespace declaradas
