#pragma once

namespace estoque {

// Binds the stock screens to their menu entries: manual entry and exit, and the movement list
// with its reversal.
void RegistraTelas();

}  // namespace estoque
