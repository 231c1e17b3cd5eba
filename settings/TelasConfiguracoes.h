#pragma once

namespace settings {

// Registers the settings screens with the menu entries that open them.
void RegistraTelas();

}  // namespace settings
