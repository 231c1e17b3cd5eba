#pragma once
// The payment forms this folder's tests declare beside the program's five, each by its
// declaration alone (Declaradas.cpp): a voucher taken as cash, a bank slip in instalments and a
// post-dated cheque.
#include "core/Dominio.h"

namespace declaradas {

extern const dominio::FormaPagamentoVenda kVale;    // "Z": the cash's screen and reversal
extern const dominio::FormaPagamentoVenda kBoleto;  // "B": the instalments'
extern const dominio::FormaPagamentoVenda kPre;     // "K": the cheques'

// True once the three are declared (made while the program starts).
bool Declaradas();

}  // namespace declaradas
