#pragma once
#include "documents/Finalizacao.h"

// The service order as a kind of the finishing engine: `ordens_servicos` with its products and,
// as the second group with a discount of its own, its services (either group may be empty); the
// advances already paid; the finishing day and hour that date its rows; its five payment forms
// (letter, captions, tags "OSVIS", "OSPRA", "OSCHE", "OSCAR", "OSDEP", texts, permission codes)
// and its refusals.
const finalizacao::Tipo& FinalizacaoOrdemServicos();
