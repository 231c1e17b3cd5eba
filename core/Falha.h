#pragma once
#include <QString>
#include <exception>

namespace core {

// The sentence the user is shown for a failed save, with the cause beside it where the user can
// act on it: the server is down, unreachable or stopped answering, or the wait for another
// workstation was given up. Any other cause goes only to the log (RegistraFalha).
QString TextoFalha(const QString& sentenca, const std::exception& e);

}  // namespace core
