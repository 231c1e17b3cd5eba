#include "sales/Telas.h"

#include "sales/uDadosVendas.h"
#include "shell/RegistroTelas.h"

namespace sales {

void RegistraTelas() {
    // Until the sales list is part of the program, its menu entry opens a new sale.
    RegistraTela(QStringLiteral("mVendas"), [](QWidget* pai) -> QDialog* {
        auto* f = new TfDadosVendas(pai);
        f->Operacao = QStringLiteral("Nova");
        return f;
    });
}

}  // namespace sales
