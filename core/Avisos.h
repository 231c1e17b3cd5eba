#pragma once
#include <QObject>
#include <QString>

namespace db {
class Connection;
}

namespace core {

// What other screens want to hear once it is stored: a list to refresh, a combo to reload.
// Listeners connect to the signals of `Avisos::instancia()`; they hear a write only after the
// transaction that made it committed, and never one that was rolled back.
class Avisos : public QObject {
    Q_OBJECT
public:
    static Avisos& instancia();

Q_SIGNALS:
    void registroGravado(const QString& tabela, qint64 id);
    void documentoFinalizado(const QString& tabela, qint64 id);
};

// Called by the writers inside the caller's transaction: the announcement waits for its commit
// and a rollback drops it. Without a transaction the statement is already stored.
void AnunciaRegistroGravado(const QString& tabela, qint64 id, db::Connection& c);
void AnunciaDocumentoFinalizado(const QString& tabela, qint64 id, db::Connection& c);

}  // namespace core
