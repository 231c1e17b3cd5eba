/*
 * Registers each declared report dialog with a factory, a key setter and an availability test; the
 * factories keep references to the rows, so the table behind Membros() must outlive them.
 */
#include "reports/dialogs/DialogoRelatorio.h"
#include "shell/RegistroTelas.h"

namespace dialogos {

void RegistraDialogos() {
    for (const Declaracao& m : Membros()) {
        const relatorio::Dialogo d = m.dialogo;
        RegistraDialogoRelatorio(
            relatorio::ClasseDialogo(d),
            {[&m](QWidget* pai) -> QDialog* { return new TfDialogoRelatorio(m, pai); },
             [](QDialog& t, const QString& chave) {
                 // The cast holds because the factory above creates this very type.
                 static_cast<TfDialogoRelatorio&>(t).Modulo = chave;
             },
             [d](const QString& chave) { return relatorio::ChaveDisponivel(d, chave); }});
    }
}

}  // namespace dialogos
