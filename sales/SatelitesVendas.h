#pragma once
#include "documents/uSatelites.h"

// The observations, duplicate, change of code and cancellation of a sale and of a consignment
// sale, in their words.
const documento::Satelites& SatelitesVenda();
const documento::Satelites& SatelitesVendaConsignada();
