#pragma once

namespace ordens_servicos {

// The service-order screens the main window reaches, and the entry form's line dialogs.
void RegistraTelas();

}  // namespace ordens_servicos
