#pragma once

// Binds the service-order list reports (finished and open orders, the products of orders, the
// orders of one service, of one customer group or one city) and their column sets under the
// routine names of the report keys.
void RegistraRelatoriosOrdensServicos();
