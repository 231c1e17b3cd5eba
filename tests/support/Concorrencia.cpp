/*
 * Polls Firebird's monitoring tables through one connection until a matching statement shows up on
 * another, or time runs out.
 */
#include "tests/support/Concorrencia.h"

#include <QElapsedTimer>
#include <QThread>

#include "platform/db/Query.h"

namespace test {

bool AguardaOutraConexaoBloqueada(db::Connection& monitor, const QString& trechoSql) {
    // State 1 means active, CONTAINING ignores case, and leaving out CURRENT_CONNECTION keeps the
    // monitor's own statements from matching.
    db::Query espera(QStringLiteral("SELECT COUNT(*) FROM mon$statements WHERE mon$state = 1 "
                                    "AND mon$attachment_id <> CURRENT_CONNECTION "
                                    "AND mon$sql_text CONTAINING :trecho"),
                     monitor);
    espera.bind(QStringLiteral("trecho"), trechoSql);
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 10000) {
        if (espera.scalar().toInt() > 0) return true;
        QThread::yieldCurrentThread();
    }
    return false;
}

}  // namespace test
