/*
 * Registers the three stock screens with the shell, passing each class as a template argument,
 * which is why their headers are included here.
 */
#include "stock/telas/Telas.h"

#include "shell/RegistroTelas.h"
#include "stock/telas/UManutMovEstoque.h"
#include "stock/telas/uEntradaEstoque.h"
#include "stock/telas/uSaidaEstoque.h"

namespace estoque {

void RegistraTelas() {
    RegistraTela<TfEntradaEstoque>(QStringLiteral("mEntradaEstoque"));
    RegistraTela<TfSaidaEstoque>(QStringLiteral("mSaidaEstoque"));
    RegistraTela<TfManutMovEstoque>(QStringLiteral("mExcluirReverterMovimentacaoEstoque"));
}

}  // namespace estoque
