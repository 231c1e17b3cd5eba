#pragma once
#include <QUuid>
#include <memory>

#include "shell/uPrincipal.h"

// A main window that claims its own single-copy name, so tests can run side by side.
inline std::unique_ptr<TfPrincipal> JanelaTeste() {
    auto w = std::make_unique<TfPrincipal>();
    w->NomeInstancia = QStringLiteral("corvane-teste-") + QUuid::createUuid().toString(QUuid::Id128);
    return w;
}
