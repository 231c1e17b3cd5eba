#pragma once
#include <QString>
#include <functional>

namespace schema {

// Told of each stage of creating or upgrading a database (a statement, a step, a backup line),
// so that a long run can show it is alive. One observer at a time; empty to stop.
using ObservadorProgresso = std::function<void(const QString&)>;
// Returns the observer it replaces.
ObservadorProgresso DefineObservadorProgresso(ObservadorProgresso observador);
void InformaProgresso(const QString& etapa);

}  // namespace schema
