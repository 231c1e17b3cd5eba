/*
 * Runs both registrations, whose entry names differ, so either could go first.
 */
#include "shell/Telas.h"

#include "shell/TelasNucleo.h"
#include "shell/TelasUtilitarios.h"

namespace shell {

void RegistraTelas() {
    RegistraTelasNucleo();
    RegistraTelasUtilitarios();
}

}  // namespace shell
