#pragma once
#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace db {

// Why the engine refused to open a database or lost it, read from its error codes.
enum class Cause {
    Other,
    FileMissing,     // no such file or folder
    NotADatabase,    // the file is not a database (or is damaged)
    NoPermission,    // the file or its folder may not be read and written
    InUse,           // another engine (a server, another program) holds the file
    Login,           // user name or password refused
    Unreachable,     // the server cannot be reached
    ConnectionLost,  // the server went away from an open connection
};

Cause causeOf(const Error& e);
// How long (ms) the call under which `c` last lost its link waited for the server.
qint64 lostAfterMs(const Connection& c);
// The cause in Portuguese, one sentence; empty for Cause::Other.
QString causeText(Cause cause);

// A server lost or out of reach, told to the clerk: the program reconnects by itself once it
// is back; after a save that failed (`end`), also that nothing of it was written, or that its
// commit was on the way and it must be looked at before doing it again.
QString lostServerText(SaveEnd end);
// A save lost before it was written, after another one of the same action committed: `feito` says
// what stays written and what was not ("a ordem de serviço 12 foi gravada, o serviço não"), in
// place of "nada foi gravado".
QString lostServerText(const QString& feito);

// A row the database's keys refused: its key or a unique value already stored, a row it refers
// to missing, or rows still referring to it.
enum class KeyRefusal { None, Duplicate, TargetMissing, ReferencesPresent };
KeyRefusal keyRefusalOf(const Error& e);

// The engine refused to create or change an object another attachment or service holds (a
// database file a restore of the server's is still writing).
bool objectInUse(const Error& e);

// Why a backup or restore failed, in Portuguese, for the causes a user can act on (the backup
// file cannot be opened or written, or is no backup); empty for any other.
QString backupCauseText(const Error& e);

}  // namespace db
