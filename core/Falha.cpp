#include "core/Falha.h"

#include "platform/db/ErrorCause.h"
#include "platform/db/PeerWatch.h"
#include "platform/db/Waiting.h"

namespace core {

namespace {

// What the clerk can act on, in the program's words; empty for any other cause.
QString Motivo(const std::exception& e) {
    const auto* erro = dynamic_cast<const db::Error*>(&e);
    if (erro && (db::isCancelled(*erro) || db::isLockConflict(*erro))) return erro->message();
    const db::Cause causa = erro ? db::causeOf(*erro) : db::Cause::Other;
    // A writer that wraps the engine's error keeps only its text; the connection it left
    // closed tells the same.
    const db::Connection& c = db::Connection::instance();
    const bool perdida =
        causa == db::Cause::ConnectionLost || causa == db::Cause::Unreachable ||
        (causa == db::Cause::Other && !c.isOpen() && db::peer::serverOf(c.params().database));
    if (!perdida) return {};
    return QStringLiteral(
        "O servidor do banco de dados não respondeu ou não pôde ser alcançado (verifique a rede "
        "e se o servidor está ligado); nada foi gravado.");
}

}  // namespace

QString TextoFalha(const QString& sentenca, const std::exception& e) {
    const QString motivo = Motivo(e);
    return motivo.isEmpty() ? sentenca : sentenca + QStringLiteral("\r\r") + motivo;
}

QString CausaFalha(const std::exception& e) {
    const QString motivo = Motivo(e);
    return motivo.isEmpty() ? QString::fromUtf8(e.what()) : motivo;
}

}  // namespace core
