#pragma once
#include <QString>

// The shared settings and the run-time state that every module reads: filled once per run by
// the main window's start-up, refreshed by the settings screen that saves them, and never
// queried again by the modules for a cached value.
struct Ambiente {
    // Login and the logged-in user.
    QString AMB_Login;  // "S" when users must log in
    int AMB_IdUsuario = 0;
    int AMB_IdPerfilUsuario = 0;
};

// The program's one instance. Tests reset it with `AMB() = Ambiente{}`.
Ambiente& AMB();
