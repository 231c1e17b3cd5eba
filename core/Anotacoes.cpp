#include "core/Anotacoes.h"

#include <QStringList>
#include <cstdint>

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace core {

namespace {

// One transaction at a time runs on the connection: only its sentences are kept.
struct Notas {
    std::uint64_t transacao = 0;
    QStringList frases;
};

Notas& notas() {
    static Notas n;
    return n;
}

}  // namespace

void Anota(const QString& frase, db::Connection& c) {
    const db::Transaction* t = c.activeTransaction();
    if (!t) return;
    Notas& n = notas();
    if (n.transacao != t->serial()) n = {t->serial(), {}};
    if (!n.frases.contains(frase)) n.frases << frase;
}

QString Anotacoes(db::Connection& c) {
    const db::Transaction* t = c.activeTransaction();
    const Notas& n = notas();
    if (!t || n.transacao != t->serial() || n.frases.isEmpty()) return {};
    return QLatin1Char(' ') + n.frases.join(QLatin1Char(' '));
}

}  // namespace core
