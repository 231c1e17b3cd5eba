#pragma once
#include <QString>
#include <functional>

#include "platform/db/Connection.h"

namespace db {

// The engine's service manager: backup and restore of a database file by whoever owns it (the
// server for "host:/path", this process's embedded engine for a local path). Each call attaches,
// runs one task to its end and detaches; the task's report comes line by line, as the engine
// writes it. Errors throw db::Error with the engine's message.
class Services {
public:
    using Linha = std::function<void(const QString&)>;

    // `database` as a connection names it ("host:/folder/x.fdb" or "/folder/x.fdb"): the host
    // part chooses the service manager; files named in the calls are the owner's paths.
    Services(const QString& database, const QString& user, const QString& password);
    explicit Services(const ConnectionParams& p);

    // Writes a backup of `database` (the owner's path, no host) into `arquivoBackup`.
    void backup(const QString& database, const QString& arquivoBackup, const Linha& linha = {});
    // Writes a backup of `database` as a stream handed over in pieces as the owner produces
    // them: a server's backup reaches the workstation instead of staying on the server's disk.
    using Dados = std::function<void(const char* dados, qint64 tamanho)>;
    void backupFluxo(const QString& database, const Dados& dados);
    // Restores `arquivoBackup` into `database`; with `substitui`, over an existing file (which
    // must have no attachment), else the file must not exist.
    void restore(const QString& arquivoBackup, const QString& database, bool substitui,
                 const Linha& linha = {});

    // "host:" of a database name (with its port, if any), empty for a local file.
    static QString host(const QString& database);
    // The path the owner of the file sees: the name without its host part.
    static QString caminhoLocal(const QString& database);

private:
    void executa(const QByteArray& spb, const Linha& linha, const Dados& dados = {});

    QString host_, user_, password_;
};

}  // namespace db
