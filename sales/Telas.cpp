#include "sales/Telas.h"

#include "finance/GruposContas.h"
#include "sales/uDadosVendas.h"
#include "sales/uFinalizaVendaPrazo.h"
#include "shell/RegistroTelas.h"

namespace sales {

void RegistraTelas() {
    TfFinalizaVendaPrazo::ganchos() = {.novoGrupoContasReceber = NovoGrupoContasReceber,
                                       .novoSubgrupoContasReceber = NovoSubgrupoContasReceber};
    // Until the sales list is part of the program, its menu entry opens a new sale.
    RegistraTela(QStringLiteral("mVendas"), [](QWidget* pai) -> QDialog* {
        auto* f = new TfDadosVendas(pai);
        f->Operacao = QStringLiteral("Nova");
        return f;
    });
}

}  // namespace sales
