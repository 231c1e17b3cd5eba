#pragma once

// The service lines of finished service orders (for everyone, a customer, a seller or a
// customer group) and the summaries per product or per service of the same orders, with the
// orders' discounts: declarations on the report road.
void RegistraRelatoriosServicosPrestados();
