#pragma once

// Registers the settings screens with the menu entries that open them.
void RegistraTelasConfiguracoes();
