#pragma once
#include "core/Dominio.h"

namespace declaradas {

// The voucher: taken as cash, with a row for the documents' tests' kind too.
dominio::FormaPagamentoVenda DeclaraVale();

}  // namespace declaradas
