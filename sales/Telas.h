#pragma once

namespace sales {

// Binds the sale's screens to their menu entries.
void RegistraTelas();

}  // namespace sales
