#pragma once

// Registers the screens of the application core that the main menu opens (users, profiles,
// permissions, login switch, log query).
void RegistraTelasNucleo();
