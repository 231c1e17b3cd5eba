#pragma once

// Registers the maintenance screens of the utilities and help menus.
void RegistraTelasUtilitarios();
