/*
 * Wraps locking reads and numbering for the finance writers. ProximoNumeroSerializado takes the
 * counter before reading the next number, since a number read first could be stale once the wait
 * ends.
 */
#include "finance/Travas.h"

#include <stdexcept>

#include "core/Numeracao.h"
#include "finance/ErroFinanceiro.h"
#include "platform/db/Query.h"

namespace finance {

bool LeTravado(db::Query& q) {
    q.exec();
    return q.next();
}

void TravaNumeracao(const QString& nome, db::Connection& c) {
    try {
        numeracao::TravaNumeracao(nome, c);
    } catch (const db::Error&) {
        throw;  // the user gave up waiting: the cause as it is
    } catch (const std::runtime_error& e) {
        // Other runtime errors keep their text but become ErroFinanceiro, the finance code's own
        // error type.
        throw ErroFinanceiro(e.what());
    }
}

qint64 ProximoNumeroSerializado(const QString& trava, core::NomeSql tabela, core::NomeSql coluna,
                                db::Connection& c) {
    if (c.inTransaction()) TravaNumeracao(trava, c);
    return core::RetornaProximoCodigo(tabela, coluna, c);
}

}  // namespace finance
