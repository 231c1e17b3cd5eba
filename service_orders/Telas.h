#pragma once

namespace ordens_servicos {

// The service-order and service-order-quote screens the main window reaches, and what their
// entry forms open.
void RegistraTelas();

}  // namespace ordens_servicos
