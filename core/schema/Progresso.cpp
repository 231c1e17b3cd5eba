/*
 * Keeps one process-wide observer, empty until set, and passes it each reported stage; while it is
 * empty, reports are dropped.
 */
#include "core/schema/Progresso.h"

#include <utility>

namespace schema {
namespace {
ObservadorProgresso& observador() {
    static ObservadorProgresso o;
    return o;
}
}  // namespace

ObservadorProgresso DefineObservadorProgresso(ObservadorProgresso o) {
    return std::exchange(observador(), std::move(o));
}

void InformaProgresso(const QString& etapa) {
    if (observador()) observador()(etapa);
}

}  // namespace schema
