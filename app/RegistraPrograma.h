#pragma once

namespace programa {

// Binds everything the program offers before the main window is built: each subsystem's
// screens and the hooks it fills in lower layers, every report family with its create/release
// pairs, and the report dialogs. The program and the tests call this one routine, so a family
// left out shows as a disabled menu entry in the tests, not at a customer's.
void RegistraPrograma();

}  // namespace programa
