#pragma once

namespace kits {

// The kit list the main window reaches.
void RegistraTelas();

}  // namespace kits
