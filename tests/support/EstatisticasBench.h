#pragma once
#include <QElapsedTimer>
#include <cstdio>

#include "core/schema/IndicesConsulta.h"

namespace test {

// With CORVANE_BENCH_ESTATISTICAS set, a benchmark refreshes the index statistics after filling
// its tables, as an upgrade or a restore would, and prints what that took; without it the
// indexes keep the selectivity of the empty tables they were built on.
inline void estatisticasSePedidas() {
    if (qEnvironmentVariableIsEmpty("CORVANE_BENCH_ESTATISTICAS")) return;
    QElapsedTimer t;
    t.start();
    const int n = schema::AtualizaEstatisticasIndices();
    std::printf("estatísticas de %d índices atualizadas em %.1f ms\n", n, t.nsecsElapsed() / 1e6);
}

}  // namespace test
