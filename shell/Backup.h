#pragma once
#include <sys/types.h>

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <functional>

#include "platform/db/Connection.h"

// Backup and restore of the database the connection is open on, through the engine's service
// manager with the connection's own administrator account.
namespace backup {

// Told, in Portuguese, what the work is doing: once for each line of the engine's report, and
// for the steps of its own.
using Progresso = std::function<void(const QString&)>;

// The engine's backup tool reports in English, line by line: the phase each line belongs to, in
// Portuguese (the table a count of records belongs to, the index being built), with the records
// counted so far. A line that starts no phase keeps the last one.
class Relato {
public:
    enum class Tarefa { Backup, Restauracao };
    explicit Relato(Tarefa tarefa) : tarefa_(tarefa) {}
    QString traduz(const QString& linha);

private:
    Tarefa tarefa_;
    QString tabela_, fase_;
};

// "backup_corvane_yyyymmdd_hhnnss.gbk" for the moment given.
QString NomePadrao(const QDateTime& agora);

// The system's write(2), through which a server's backup reaches its file; tests put a failing
// one in its place (a full disk).
using Escrita = ssize_t (*)(int fd, const void* dados, size_t tamanho);
extern Escrita escrita;

// Writes the backup into `destino`, on this workstation also when a server owns the database
// (the server streams it here). The file appears only complete: a failed backup leaves an older
// file of that name as it was. The log gets its start, its end with the file's size, or where it
// failed. Throws a Portuguese sentence naming `destino` (a full disk, a folder that cannot be
// written), the engine's or the system's words wrapped under it for the log.
void FazBackup(const db::ConnectionParams& banco, const QString& destino,
               const Progresso& progresso);

// The day the backup in `arquivoBackup` was made, as the engine wrote it at the head of the file;
// invalid when the file does not tell it.
QDate DataDoBackup(const QString& arquivoBackup);

// The files of a restore, beside the database `arquivo` (the path its owner sees).
QString ArquivoRestaurando(const QString& arquivo);  // the new database while it is built
QString ArquivoAnterior(const QString& arquivo, const QDateTime& agora);  // the old one, kept
// Written while a restore runs, and locked by it: the backup and the old database's new name.
QString ArquivoMarcaRestauracao(const QString& arquivo);
// The copy of the backup a server is given to read, when the backup lies where the server's own
// user cannot (a folder of the clerk's alone): removed when the restore ends.
QString ArquivoBackupDoServidor(const QString& arquivo);

// Restores `arquivoBackup` into a new file beside the database, checks that it opens as this
// program's database, and only then puts it in the database's place in one step, keeping the
// old database under ArquivoAnterior. The restored database keeps the day of the backup it came
// from as its last backup's, for the closing reminder. Stopped at any moment, the database's name
// holds either the old database or the restored one, whole. Needs the database's file on this
// machine and no other attachment. A server reads the backup as its own user: one that user
// cannot read is copied beside the database first (ArquivoBackupDoServidor). Returns the old
// file's name; throws with the reason, the database as it was and the connection open on it
// again (at its next use when the server was lost).
QString Restaura(const db::ConnectionParams& banco, const QString& arquivoBackup,
                 const Progresso& progresso, const QDateTime& agora = QDateTime::currentDateTime());

// What a restore stopped on the way (the program killed, the machine switched off) left beside
// the database the connection names, in Portuguese with what to do: stopped before the swap, the
// database is as it was and the half-built file is removed; after it, the restored database is
// in use and the old one is kept where the sentence says. Told once (the marker goes); empty when
// nothing was left, the database is not on this machine, or a restore is running now.
QString RestauracaoInterrompida(const db::ConnectionParams& banco);

}  // namespace backup
