#include "core/Falha.h"

#include <exception>

#include "platform/db/ErrorCause.h"
#include "platform/db/PeerWatch.h"
#include "platform/db/Waiting.h"
#include "platform/ui/Dialogs.h"

namespace core {

namespace {

// A server lost, unreachable or stopped under the failure.
bool Perdida(const std::exception& e, db::Cause& causa) {
    const auto* erro = dynamic_cast<const db::Error*>(&e);
    causa = erro ? db::causeOf(*erro) : db::Cause::Other;
    // A writer that wraps the engine's error keeps only its text; the connection it left
    // closed tells the same.
    const db::Connection& c = db::Connection::instance();
    return causa == db::Cause::ConnectionLost || causa == db::Cause::Unreachable ||
           (causa == db::Cause::Other && !c.isOpen() && db::peer::serverOf(c.params().database));
}

// What the clerk can act on, in the program's words; empty for any other cause. `feito`: what of
// the action stays written before this save, which was not.
QString Motivo(const std::exception& e, const QString& feito = {}) {
    const QString nada = feito.isEmpty() ? QStringLiteral("nada foi gravado") : feito;
    const auto* erro = dynamic_cast<const db::Error*>(&e);
    if (erro && (db::isCancelled(*erro) || db::isLockConflict(*erro))) return erro->message();
    if (erro && db::causeOf(*erro) == db::Cause::Login &&
        db::Connection::instance().passwordRefused()) {
        // The box that shows it is followed by the window for the new password.
        return ui::textoSenhaRecusada(QStringLiteral("; ") + nada + QStringLiteral("."));
    }
    db::Cause causa;
    if (!Perdida(e, causa)) return {};
    // Told of a save: one whose failure did not come out of transact() never began.
    const db::SaveEnd fim = db::saveEndOf(e);
    if (fim == db::SaveEnd::Unknown) return db::lostServerText(fim);
    return db::lostServerText(nada);
}

}  // namespace

QString TextoFalha(const QString& sentenca, const std::exception& e) {
    const QString motivo = Motivo(e);
    return motivo.isEmpty() ? sentenca : sentenca + QStringLiteral("\r\r") + motivo;
}

namespace {

QString CausaPropria(const std::exception& e) {
    const QString motor = QString::fromUtf8(e.what());
    db::Cause causa;
    if (!Perdida(e, causa)) return motor;
    if (causa == db::Cause::Unreachable)
        return QStringLiteral("O servidor do banco de dados não pôde ser alcançado: ") + motor;
    // A server that hung is waited for; one that went (a forwarder stopped, the service
    // ended) answers at once with a closed link.
    const qint64 ms = db::lostAfterMs(db::Connection::instance());
    if (ms >= 1000)
        return QStringLiteral(
                   "O servidor do banco de dados não respondeu por %1 s e a conexão foi "
                   "perdida: ")
                   .arg((ms + 500) / 1000) +
               motor;
    return QStringLiteral("O servidor do banco de dados encerrou a conexão: ") + motor;
}

}  // namespace

QString CausaEmbrulhada(const std::exception& e) {
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& dentro) {
        return CausaNoLog(dentro);  // read here only to be logged by the caller
    } catch (...) {
        // Nothing of the program throws other than std::exception; worded for the log alone.
        return QStringLiteral("falha desconhecida");
    }
    return {};
}

QString CausaNoLog(const std::exception& e) {
    const QString propria = CausaPropria(e), dentro = CausaEmbrulhada(e);
    return dentro.isEmpty() || dentro == propria ? propria
                                                 : propria + QStringLiteral(" - ") + dentro;
}

bool ServidorPerdido(const std::exception_ptr& falha) {
    try {
        std::rethrow_exception(falha);
    } catch (const db::Error& e) {
        // Only read here: the caller passes the failure on.
        const db::Cause causa = db::causeOf(e);
        return causa == db::Cause::ConnectionLost || causa == db::Cause::Unreachable;
    } catch (const std::nested_exception& embrulhada) {
        // Read for the server's loss alone; the caller passes it on.
        return embrulhada.nested_ptr() && ServidorPerdido(embrulhada.nested_ptr());
    } catch (...) {
        // Any other failure is no lost server; the caller passes it on.
        return false;
    }
}

namespace {

// A row the database's keys refused, in the program's words: the engine's text names
// constraints and tables in English and goes to the log only.
QString Chave(const std::exception& e) {
    const auto* erro = dynamic_cast<const db::Error*>(&e);
    switch (erro ? db::keyRefusalOf(*erro) : db::KeyRefusal::None) {
        case db::KeyRefusal::None: break;
        case db::KeyRefusal::Duplicate:
            return QStringLiteral(
                "Já existe um registro com a mesma chave ou o mesmo código, gravado por outra "
                "estação de trabalho ou fora do programa.");
        case db::KeyRefusal::TargetMissing:
            return QStringLiteral(
                "Um registro a que este se liga não existe mais: foi excluído por outra estação "
                "de trabalho ou fora do programa.");
        case db::KeyRefusal::ReferencesPresent:
            return QStringLiteral("Outros registros ainda estão ligados a este.");
    }
    return QString::fromUtf8(e.what());
}

}  // namespace

QString CausaFalhaComAcao(const QString& sentenca, const std::exception& e) {
    if (sentenca.isEmpty()) return CausaFalha(e);
    return Motivo(e).isEmpty() ? Chave(e) : TextoFalha(sentenca, e);
}

QString CausaFalha(const std::exception& e) {
    return CausaFalha(e, {});
}

QString CausaFalha(const std::exception& e, const QString& feito) {
    const QString motivo = Motivo(e, feito);
    return motivo.isEmpty() ? Chave(e) : motivo;
}

}  // namespace core
