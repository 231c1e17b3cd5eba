#include "finance/Telas.h"

#include "finance/GruposContas.h"
#include "finance/cash_bank/uLancamentosContas.h"
#include "finance/cash_bank/uManutCaixa.h"
#include "shell/RegistroTelas.h"

namespace finance {

void RegistraTelas() {
    RegistraTela<TfManutCaixa>(QStringLiteral("mCaixa"));
    RegistraTela<TfLancamentosContas>(QStringLiteral("mLancamentosContasBancarias"));
    RegistraTela<TfManutGruposContasReceber>(QStringLiteral("mGruposContasReceber"));
    RegistraTela<TfManutSubGruposContasReceber>(QStringLiteral("mSubgruposContasReceber"));
    RegistraTela<TfManutGruposContasPagar>(QStringLiteral("mGruposContasPagar"));
    RegistraTela<TfManutSubGruposContasPagar>(QStringLiteral("mSubgruposContasPagar"));
}

}  // namespace finance
