#pragma once
#include <memory>

#include "shell/uPrincipal.h"

// A main window for tests (the single-copy claim is the main routine's, not the window's).
inline std::unique_ptr<TfPrincipal> JanelaTeste() {
    return std::make_unique<TfPrincipal>();
}
