#pragma once

namespace finance {

// Binds the finance screens to their menu entries.
void RegistraTelas();

}  // namespace finance
