/*
 * Turns the engine's error codes into answers the program can act on and into Portuguese sentences
 * for the user. causeOf() looks the codes up in a table ordered by priority, then falls back on
 * the system's error number, and causeText() words the result. The texts for a lost server also
 * depend on how far a save had got and on watch::givenUp(), which tells a wait the user cancelled
 * from a link that failed by itself. Backup failures, key refusals and objects in use are read
 * from the same list of codes by functions of their own.
 */
#include "platform/db/ErrorCause.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <cerrno>

#include "platform/db/CallWatch.h"
#include "platform/db/FbApi.h"

namespace db {
namespace {

// The engine code that decides the cause; checked in this order, the first code found wins.
struct CodeCause {
    long code;
    Cause cause;
};
// Order matters, as one error often carries several codes: with isc_network_error and
// isc_net_read_err together the answer is ConnectionLost, because the general network code stands
// further down. A new code goes above any broader one that may come with it.
constexpr CodeCause codeCauses[] = {
    {isc_login, Cause::Login},
    {isc_already_opened, Cause::InUse},
    {isc_conn_lost, Cause::ConnectionLost},
    {isc_net_read_err, Cause::ConnectionLost},
    {isc_net_write_err, Cause::ConnectionLost},
    {isc_lost_db_connection, Cause::ConnectionLost},
    {isc_att_shutdown, Cause::ConnectionLost},
    {isc_net_server_shutdown, Cause::ConnectionLost},
    {isc_shutdown, Cause::ConnectionLost},
    {isc_network_error, Cause::Unreachable},
    // A server starting, or a forwarder whose server is not there yet, turns the link away.
    {isc_connect_reject, Cause::Unreachable},
    {isc_net_init_error, Cause::Unreachable},
    {isc_net_connect_listen_err, Cause::Unreachable},
    {isc_net_event_connect_err, Cause::Unreachable},
    {isc_net_event_listen_err, Cause::Unreachable},
    {isc_net_event_connect_timeout, Cause::Unreachable},
    {isc_net_connect_err, Cause::Unreachable},
    {isc_net_lookup_err, Cause::Unreachable},
    {isc_host_unknown, Cause::Unreachable},
    {isc_no_priv, Cause::NoPermission},
    {isc_bad_db_format, Cause::NotADatabase},
    {isc_wrong_ods, Cause::NotADatabase},
    {isc_db_corrupt, Cause::NotADatabase},
};

// Other also covers zero, when the system gave no number, and lets causeOf() decide by the
// engine's codes.
Cause ofSystemError(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return Cause::FileMissing;
        case EACCES:
        case EPERM:
        case EROFS: return Cause::NoPermission;
        default: return Cause::Other;
    }
}

}  // namespace

Cause causeOf(const Error& e) {
    const std::vector<long>& codes = e.codes();
    const auto has = [&codes](long code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // The table is the outer loop, so its order decides, not the order of the codes inside the
    // error.
    for (const CodeCause& c : codeCauses)
        if (has(c.code)) return c.cause;
    // The system's number is consulted only for an input or output error; with any other code it
    // does not count.
    if (!has(isc_io_error)) return Cause::Other;
    // ENOENT ends here as FileMissing. A number that explains nothing goes on to the last line,
    // where isc_io_open_err tells a file that failed to open from one that failed later.
    if (const Cause c = ofSystemError(e.systemError()); c != Cause::Other) return c;
    // Opened but unreadable (too short, damaged): not a database. A failed open the system
    // did not explain (a server that sent only its own text) most likely lacks the file.
    return has(isc_io_open_err) ? Cause::FileMissing : Cause::NotADatabase;
}

QString causeText(Cause cause) {
    switch (cause) {
        case Cause::Other: return {};
        case Cause::FileMissing:
            return QStringLiteral(
                "O arquivo do banco de dados não foi encontrado na pasta indicada.");
        case Cause::NotADatabase:
            return QStringLiteral(
                "O arquivo encontrado não é um banco de dados válido (está danificado ou é de "
                "outro tipo).");
        case Cause::NoPermission:
            return QStringLiteral(
                "Sem permissão para abrir o arquivo do banco de dados para leitura e gravação "
                "(verifique as permissões do arquivo e da pasta).");
        case Cause::InUse:
            return QStringLiteral(
                "O arquivo do banco de dados está em uso por outro programa (por exemplo, um "
                "servidor Firebird que já o abriu).");
        case Cause::Login:
            return QStringLiteral("O usuário ou a senha do banco de dados não foram aceitos.");
        case Cause::Unreachable:
            return QStringLiteral(
                "Não foi possível conectar ao servidor do banco de dados (verifique o nome do "
                "servidor, a rede e se o servidor está ligado).");
        case Cause::ConnectionLost:
            return QStringLiteral("A conexão com o servidor do banco de dados foi perdida.");
    }
    // Reached only by a value outside the enum, since each case returns.
    return {};
}

namespace {
// Begins with a space because it is joined to a sentence already closed.
QString volta() {
    return QStringLiteral(
        " Aguarde o servidor voltar (verifique a rede e se o servidor está ligado): o programa se "
        "reconecta sozinho.");
}
}  // namespace

// The clerk gave the wait up, and the program cut the link the server left unanswered.
QString desistiu() {
    // Has no full stop: the callers go on with a semicolon, a full stop or more of the same
    // sentence.
    return QStringLiteral(
        "A espera pelo servidor do banco de dados foi cancelada e a conexão com ele foi "
        "interrompida");
}

// `feito` goes into the middle of a sentence, so it starts in lower case and has no full stop.
// "nada foi gravado" gives "... foi perdida; nada foi gravado. Aguarde o servidor voltar ...".
QString lostServerText(const QString& feito) {
    if (watch::givenUp())
        return desistiu() + QStringLiteral("; ") + feito + QStringLiteral(".") +
               QStringLiteral(
                   " O programa se reconecta sozinho quando o servidor responder. "
                   "Depois tente de novo.");
    return QStringLiteral("A conexão com o servidor do banco de dados foi perdida; ") + feito +
           QStringLiteral(".") + volta() + QStringLiteral(" Depois tente de novo.");
}

QString lostServerText(SaveEnd end) {
    switch (end) {
        // No save was under way: leaves the switch for the general text at the end, which says
        // nothing about what was written.
        case SaveEnd::None: break;
        case SaveEnd::Undone: return lostServerText(QStringLiteral("nada foi gravado"));
        // The link went during the commit and its result never arrived. The text asks the user to
        // look first, because repeating a save that did go through would write it twice.
        case SaveEnd::Unknown:
            if (watch::givenUp())
                return desistiu() + QStringLiteral(
                                        " enquanto a gravação era confirmada: ela pode ter sido "
                                        "gravada ou não. Depois confira se foi gravada antes de "
                                        "repetir.");
            return QStringLiteral(
                       "A conexão com o servidor do banco de dados foi perdida enquanto a "
                       "gravação era confirmada: ela pode ter sido gravada ou não.") +
                   volta() + QStringLiteral(" Depois confira se foi gravada antes de repetir.");
    }
    if (watch::givenUp())
        return desistiu() + QStringLiteral(
                                ". O programa se reconecta sozinho quando o servidor responder. "
                                "Depois tente de novo.");
    return causeText(Cause::ConnectionLost) +
           QStringLiteral(
               " Aguarde o servidor voltar: o programa se reconecta sozinho. Depois tente de "
               "novo.");
}

QString backupCauseText(const Error& e) {
    const std::vector<long>& codes = e.codes();
    // True when at least one of the codes given is in the error, wherever it stands in the list.
    const auto has = [&codes](std::initializer_list<long> any) {
        return std::find_first_of(codes.begin(), codes.end(), any.begin(), any.end()) !=
               codes.end();
    };
    // The first group that matches gives the text, so a file that could not be opened is reported
    // as that even if a read or write error comes with it.
    if (has({isc_gbak_open_bkup_error}))
        return QStringLiteral(
            "Não foi possível abrir ou criar o arquivo de backup (verifique se a pasta existe e se "
            "há permissão para ler e gravar nela).");
    if (has({isc_gbak_missing_bkup_desc, isc_gbak_inv_bkup_ver, isc_gbak_inv_bkup_ver2,
             isc_gbak_unexp_eof}))
        return QStringLiteral(
            "O arquivo escolhido não é um backup do banco de dados, ou está incompleto ou "
            "danificado.");
    if (has({isc_gbak_write_error}))
        return QStringLiteral(
            "Não foi possível gravar o arquivo de backup (verifique o espaço livre no disco).");
    if (has({isc_gbak_read_error}))
        return QStringLiteral("Não foi possível ler o arquivo de backup.");
    return {};
}

KeyRefusal keyRefusalOf(const Error& e) {
    const std::vector<long>& codes = e.codes();
    const auto has = [&](long code) {
        // The error's main code is compared as well as the list, so a refusal is found in either
        // place.
        return e.code() == code || std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    if (has(isc_unique_key_violation) || has(isc_no_dup)) return KeyRefusal::Duplicate;
    // Must come before isc_foreign_key, which the engine reports along with it: deleting a row
    // still referred to carries both codes, and the other order would call it TargetMissing.
    if (has(isc_foreign_key_references_present)) return KeyRefusal::ReferencesPresent;
    if (has(isc_foreign_key)) return KeyRefusal::TargetMissing;
    return KeyRefusal::None;
}

bool objectInUse(const Error& e) {
    const std::vector<long>& codes = e.codes();
    // The whole list is searched, since this code can stand behind a more general one.
    return std::find(codes.begin(), codes.end(), isc_obj_in_use) != codes.end();
}

// The value starts at zero on a new connection, so zero does not by itself mean that a link was
// lost.
qint64 lostAfterMs(const Connection& c) {
    return c.impl().lostAfter.count();
}

}  // namespace db
