#include "finance/Travas.h"

#include <stdexcept>

#include "finance/ErroFinanceiro.h"
#include "platform/db/Query.h"
#include "platform/db/Retry.h"

namespace finance {

namespace {

// Each retry means another workstation committed the row meanwhile, so this is reached only
// when something keeps failing.
constexpr int kTentativas = 100;

}  // namespace

bool LeTravado(db::Query& q) {
    return db::retryOnUpdateConflict([&] {
        q.exec();
        return q.next();
    });
}

void TravaNumeracao(const QString& nome, db::Connection& c) {
    const QString campo = QStringLiteral("TRAVA_") + nome.toUpper();
    db::Query trava(
        QStringLiteral("UPDATE controle SET valor = COALESCE(valor, 0) + 1 WHERE campo = :campo"),
        c);
    db::Query cria(QStringLiteral("INSERT INTO controle (campo, valor) VALUES (:campo, 0)"), c);
    QString ultimoErro;
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        try {
            trava.bind(QStringLiteral("campo"), campo);
            trava.exec();
            if (trava.rowsAffected() == 1) return;
            // First use: the inserted row is held as well. A workstation inserting it at the
            // same moment waits, then fails on the key and takes the row on its next turn.
            cria.bind(QStringLiteral("campo"), campo);
            cria.exec();
            return;
        } catch (const db::Error& e) {
            ultimoErro = e.message();
            if (!c.isOpen()) break;
        }
    }
    const QString mensagem =
        QStringLiteral("Não foi possível reservar a numeração %1, mensagem de erro: ").arg(nome) +
        ultimoErro;
    throw ErroFinanceiro(mensagem.toStdString());
}

qint64 ProximoNumeroSerializado(const QString& trava, core::NomeSql tabela, core::NomeSql coluna,
                                db::Connection& c) {
    if (c.inTransaction()) TravaNumeracao(trava, c);
    return core::RetornaProximoCodigo(tabela, coluna, c);
}

}  // namespace finance
