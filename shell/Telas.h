#pragma once

namespace shell {

// Binds the screens of the application core and of the utilities and help menus to their menu
// entries.
void RegistraTelas();

}  // namespace shell
