#pragma once

namespace registers {

// Binds the registers' screens to their menu entries, their start-up reminders and the main
// window's F12 product lookup.
void RegistraTelas();

}  // namespace registers
