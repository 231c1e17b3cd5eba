#pragma once
#include "core/Dominio.h"

namespace declaradas {

// The bank slip: instalments to a registered customer, the advances taken off by its
// screen.
dominio::FormaPagamentoVenda DeclaraBoleto();

}  // namespace declaradas
