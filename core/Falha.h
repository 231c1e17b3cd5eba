#pragma once
#include <QString>
#include <exception>

namespace core {

// The sentence the user is shown for a failed save, with the cause beside it where the user can
// act on it: the server is down, unreachable or stopped answering, or the wait for another
// workstation was given up. Any other cause goes only to the log (RegistraFalha).
QString TextoFalha(const QString& sentenca, const std::exception& e);

// For a box that shows the failure's own words alone (CausaFalha): where the program words the
// cause itself (a lost server, a refused password, a wait given up), `sentenca` names the action
// before it, as TextoFalha puts it (an empty `sentenca`: the program's words alone).
QString CausaFalhaComAcao(const QString& sentenca, const std::exception& e);

// The failure's own words where a form shows them after its sentence ("...Mensagem:"): a server
// lost, unreachable or stopped, a wait given up, or a row the database's keys refused (a key
// or code already stored, a row it refers to gone, rows still referring to it), in the
// program's Portuguese (the engine's text goes only to the log); anything else (a refusal,
// another rule of the database) as it came.
QString CausaFalha(const std::exception& e);
// The same for a save that follows another of the same action, already committed (a new
// document's header before its first line): a server lost before this one was written says
// `feito`, what stays written and what was not, in place of "nada foi gravado".
QString CausaFalha(const std::exception& e, const QString& feito);

// The failure's text for corvane.log: a lost server said in Portuguese (for how long it did not
// answer, or that it closed the link, or could not be reached), the engine's own text after it;
// anything else as it came. A failure a writer wrapped (std::throw_with_nested) is followed by
// the cause it wraps, so the writer need not log it itself.
QString CausaNoLog(const std::exception& e);
// The cause a wrapped failure carries, as CausaNoLog words it; empty for one that wraps none.
QString CausaEmbrulhada(const std::exception& e);

// Whether the failure, or one it wraps, says the server was lost or could not be reached.
bool ServidorPerdido(const std::exception_ptr& falha);

}  // namespace core
