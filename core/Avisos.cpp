/*
 * Announces stored records to listeners through the signals of one shared object, holding each
 * announcement until the active transaction commits, or emitting it at once when there is none.
 */
#include "core/Avisos.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace core {

namespace {

void aposConfirmar(db::Connection& c, std::function<void()> f) {
    if (db::Transaction* t = c.activeTransaction())
        t->afterCommit(std::move(f));
    else
        f();
}

}  // namespace

Avisos& Avisos::instancia() {
    static auto* a = new Avisos;
    return *a;
}

void AnunciaRegistroGravado(const QString& tabela, qint64 id, db::Connection& c) {
    // Captured by value, because the lambda may run after the caller's arguments are gone.
    aposConfirmar(c, [tabela, id] { Q_EMIT Avisos::instancia().registroGravado(tabela, id); });
}

void AnunciaDocumentoFinalizado(const QString& tabela, qint64 id, db::Connection& c) {
    aposConfirmar(c, [tabela, id] { Q_EMIT Avisos::instancia().documentoFinalizado(tabela, id); });
}

}  // namespace core
