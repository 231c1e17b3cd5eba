/*
 * Registers the kit list form in the shell as "mKits".
 */
#include "kits/Telas.h"

#include "kits/uManutKits.h"
#include "shell/RegistroTelas.h"

namespace kits {

void RegistraTelas() {
    RegistraTela<TfManutKits>(QStringLiteral("mKits"));
}

}  // namespace kits
