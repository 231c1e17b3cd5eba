#pragma once
#include "documents/uSatelites.h"

// The observations, duplicate, change of code and cancellation of a sale, a consignment sale
// and a sales quote, in their words.
const documento::Satelites& SatelitesVenda();
const documento::Satelites& SatelitesVendaConsignada();
const documento::Satelites& SatelitesOrcamentoVenda();
