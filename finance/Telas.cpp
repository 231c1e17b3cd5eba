#include "finance/Telas.h"

#include "finance/cash_bank/uLancamentosContas.h"
#include "finance/cash_bank/uManutCaixa.h"
#include "shell/RegistroTelas.h"

namespace finance {

void RegistraTelas() {
    RegistraTela<TfManutCaixa>(QStringLiteral("mCaixa"));
    RegistraTela<TfLancamentosContas>(QStringLiteral("mLancamentosContasBancarias"));
}

}  // namespace finance
